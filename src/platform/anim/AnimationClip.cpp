/*
 * Loads clip files and evaluates their curves. LoadFile reads the document and FromJson checks it
 * from the outside in, each level putting its position before the error of the one below, as in
 * "curves[0]: keys[2]: ...". What loading guarantees, at least one key per curve and times that
 * never decrease, is what Evaluate relies on without testing it again. During playback Apply
 * evaluates a curve and writes the result to a transform. The loader registers itself with
 * Resources when the program starts.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimJson.h"
#include "platform/assets/Resources.h"
#include "platform/core/Transform.h"

namespace engine {

using animjson::At;
using nlohmann::json;

namespace {

// Matching is exact and case-sensitive, as in the two parsers below; the message lists the valid
// spellings for whoever edits the file.
Result<ClipWrap> ParseWrap(const std::string& s) {
    if (s == "once") return ClipWrap::Once;
    if (s == "loop") return ClipWrap::Loop;
    if (s == "pingPong") return ClipWrap::PingPong;
    if (s == "clampForever") return ClipWrap::ClampForever;
    return MakeError("'wrap' must be once, loop, pingPong or clampForever, not '" + s + "'");
}

Result<ClipProperty> ParseProperty(const std::string& s) {
    if (s == "position") return ClipProperty::Position;
    if (s == "rotation") return ClipProperty::Rotation;
    if (s == "scale") return ClipProperty::Scale;
    return MakeError("'property' must be position, rotation or scale, not '" + s + "'");
}

Result<ClipInterpolation> ParseInterpolation(const std::string& s) {
    if (s == "linear") return ClipInterpolation::Linear;
    if (s == "constant") return ClipInterpolation::Constant;
    if (s == "smooth") return ClipInterpolation::Smooth;
    return MakeError("'interpolation' must be linear, constant or smooth, not '" + s + "'");
}

Result<ClipKey> ParseKey(const json& k) {
    if (!k.is_object()) return MakeError("expected {\"time\": s, \"value\": [x, y, z]}");
    if (auto r = animjson::CheckKeys(k, {"time", "value"}); !r) return MakeError(r.error());
    ClipKey key;
    // operator[] on a const json must not be given a missing key, so contains() has to come first.
    if (!k.contains("time") || !k["time"].is_number()) return MakeError("'time' must be a number");
    key.time = k["time"].get<float>();
    // Tested after the conversion to float, so a time like 1e300, a valid JSON number that becomes
    // infinite as a float, is refused too.
    if (!std::isfinite(key.time) || key.time < 0) return MakeError("'time' must not be negative");
    // A missing value becomes null and fails the array test below, so both cases share one
    // message.
    const json& v = k.contains("value") ? k["value"] : json();
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number())
        return MakeError("'value' must be an array of 3 numbers");
    key.value = Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    return key;
}

Result<ClipCurve> ParseCurve(const json& c) {
    if (!c.is_object()) return MakeError("expected an object");
    if (auto r = animjson::CheckKeys(c, {"path", "property", "interpolation", "keys"}); !r)
        return MakeError(r.error());
    ClipCurve curve;
    auto path = animjson::String(c, "path", "");
    auto property = animjson::String(c, "property", "");
    auto interp = animjson::String(c, "interpolation", "linear");
    if (!path) return MakeError(path.error());
    if (!property) return MakeError(property.error());
    if (!interp) return MakeError(interp.error());
    curve.path = *path;
    auto p = ParseProperty(*property);
    if (!p) return MakeError(p.error());
    auto i = ParseInterpolation(*interp);
    if (!i) return MakeError(i.error());
    curve.property = *p;
    curve.interpolation = *i;
    const json& keys = c.contains("keys") ? c["keys"] : json();
    // Evaluate and the length default in FromJson take the first or last key unasked, so an empty
    // list must not get through.
    if (!keys.is_array() || keys.empty()) return MakeError("'keys' must be a non-empty array");
    for (std::size_t k = 0; k < keys.size(); ++k) {
        auto key = ParseKey(keys[k]);
        if (!key) return At("keys[" + std::to_string(k) + "]", key.error());
        // Equal times are allowed: two keys at 1.0 make the curve jump there. Going backwards is
        // refused because Evaluate does a binary search over the times.
        if (!curve.keys.empty() && key->time < curve.keys.back().time)
            return At("keys[" + std::to_string(k) + "]", "keys must be in time order");
        curve.keys.push_back(*key);
    }
    return curve;
}

// Hermite segment between keys a and b, with Catmull-Rom tangents from
// their neighbours (flat at the curve's ends).
Vector3 SmoothSegment(const std::vector<ClipKey>& keys, std::size_t a, float time) {
    const std::size_t b = a + 1;
    auto tangent = [&](std::size_t i) {
        // An end key has a neighbour on one side only, so its tangent is zero and the curve eases
        // in or out there.
        if (i == 0 || i + 1 >= keys.size()) return Vector3(0);
        const float span = keys[i + 1].time - keys[i - 1].time;
        return span > 0 ? (keys[i + 1].value - keys[i - 1].value) / span : Vector3(0);
    };
    const float h = keys[b].time - keys[a].time;
    const float s = (time - keys[a].time) / h;
    const float s2 = s * s, s3 = s2 * s;
    // Tangents are in units per second while s runs from 0 to 1, hence the factor h; without it
    // the speed would jump at keys with uneven spacing.
    return (2 * s3 - 3 * s2 + 1) * keys[a].value + (s3 - 2 * s2 + s) * h * tangent(a) +
           (-2 * s3 + 3 * s2) * keys[b].value + (s3 - s2) * h * tangent(b);
}

}  // namespace

Vector3 ClipCurve::Evaluate(float time) const {
    // These two tests hold the end values and also leave a time strictly inside the curve, so the
    // search below finds a key that has another before it.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time. With keys at 0, 1, 1, 2 and time 1 that is the last
    // one, so a becomes the second key at 1 and the jump has already happened.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const ClipKey& k) { return t < k.time; });
    const std::size_t b = static_cast<std::size_t>(next - keys.begin());
    const std::size_t a = b - 1;
    const float h = keys[b].time - keys[a].time;
    if (h <= 0) return keys[b].value;
    switch (interpolation) {
        case ClipInterpolation::Constant:
            return keys[a].value;
        case ClipInterpolation::Smooth:
            return SmoothSegment(keys, a, time);
        case ClipInterpolation::Linear:
            break;
    }
    // With keys at 1 and 3 and time 1.5 the fraction is 0.25, so 0 to 8 gives 2.
    return glm::mix(keys[a].value, keys[b].value, (time - keys[a].time) / h);
}

void ClipCurve::Apply(Transform& target, float time) const {
    const Vector3 v = Evaluate(time);
    switch (property) {
        case ClipProperty::Position:
            target.SetLocalPosition(v);
            break;
        case ClipProperty::Rotation:
            // Angles are blended as degrees and turned into a rotation only here. Converting the
            // keys first would make 0 and 360 the same orientation, and the turn between them
            // would be lost.
            target.SetLocalRotation(math::Euler(v));
            break;
        case ClipProperty::Scale:
            target.SetLocalScale(v);
            break;
    }
}

// Stops at the first error and returns no partial clip. Curves are parsed before the length, whose
// default depends on them, and events after it, because their parser is given the length.
Result<std::shared_ptr<AnimationClip>> AnimationClip::FromJson(const json& doc,
                                                               std::string fallbackName) {
    if (!doc.is_object()) return MakeError("expected a JSON object");
    if (auto r = animjson::CheckKeys(doc, {"name", "length", "wrap", "curves", "events"}); !r)
        return MakeError(r.error());
    auto clip = std::make_shared<AnimationClip>();
    auto name = animjson::String(doc, "name", std::move(fallbackName));
    auto wrap = animjson::String(doc, "wrap", "once");
    if (!name) return MakeError(name.error());
    if (!wrap) return MakeError(wrap.error());
    clip->name = *name;
    auto w = ParseWrap(*wrap);
    if (!w) return MakeError(w.error());
    clip->wrap = *w;
    if (auto curves = doc.find("curves"); curves != doc.end()) {
        if (!curves->is_array()) return MakeError("'curves' must be an array");
        for (std::size_t i = 0; i < curves->size(); ++i) {
            auto c = ParseCurve((*curves)[i]);
            if (!c) return At("curves[" + std::to_string(i) + "]", c.error());
            clip->curves.push_back(std::move(*c));
        }
    }
    // Without a length the clip ends at its last key.
    float lastKey = 0;
    for (const ClipCurve& c : clip->curves) lastKey = std::max(lastKey, c.keys.back().time);
    // An explicit length may differ from the last key. With the last key at 1.5, a length of 2
    // holds that pose for half a second, and a length of 1 cuts the curve short.
    auto length = animjson::Number(doc, "length", lastKey);
    if (!length) return MakeError(length.error());
    if (*length < 0) return MakeError("'length' must not be negative");
    clip->length = *length;
    auto events = ParseClipEvents(doc.contains("events") ? doc["events"] : json(), clip->length);
    if (!events) return MakeError(events.error());
    clip->events = std::move(*events);
    return clip;
}

Result<std::shared_ptr<AnimationClip>> AnimationClip::LoadFile(const std::filesystem::path& file) {
    auto doc = animjson::ReadFile(file);
    if (!doc) return MakeError(doc.error());
    // The file name without its extension is the fallback, so GateOpen.json becomes "GateOpen".
    return FromJson(*doc, file.stem().string());
}

namespace {
// Nothing reads the constant; initialising it at program start is what registers the loader.
[[maybe_unused]] const bool kLoaderRegistered = Resources::RegisterLoader<AnimationClip>(
    {".json"}, false, [](const std::filesystem::path& f) { return AnimationClip::LoadFile(f); });
}

}  // namespace engine
