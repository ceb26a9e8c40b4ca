/*
 * Builds layer names, the collision matrix and gravity from a project document, on top of the
 * defaults the constructor sets. Load finds and parses the file, and FromJson passes its parts to
 * ReadLayers and then ReadPhysics. Both write into a local PhysicsSettings that is returned only
 * when every entry read was accepted, so a failure yields an error and no settings. Each level
 * puts its own place in front of the error text, as in "project.json: physics.ignore[0]: layer 40
 * out of range".
 */
#include "platform/physics/PhysicsSettings.h"

#include <cassert>
#include <fstream>

#include "platform/assets/ContentRoots.h"

namespace engine {
namespace {

// Turns one side of an "ignore" pair into a layer index. A name is looked up among the names set
// so far, the built-in ones included.
Result<int> ReadLayerRef(const PhysicsSettings& s, const nlohmann::json& j) {
    if (j.is_number_integer()) {
        int n = j.get<int>();
        if (n < 0 || n >= PhysicsSettings::kLayerCount)
            return MakeError("layer " + j.dump() + " out of range");
        return n;
    }
    if (j.is_string()) {
        int n = s.LayerIndex(j.get<std::string>());
        if (n < 0) return MakeError("unknown layer '" + j.get<std::string>() + "'");
        return n;
    }
    // A number written as 8.0 ends here too, as the JSON library does not count it as an integer.
    return MakeError("a layer is a name or an index, got " + j.dump());
}

Result<void> ReadLayers(PhysicsSettings& s, const nlohmann::json& layers) {
    if (!layers.is_array()) return MakeError("\"layers\" must be an array");
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const auto& e = layers[i];
        std::string where = "layers[" + std::to_string(i) + "]";
        // Must come before the reads below: looking up a missing key in a const JSON object is
        // undefined. Further keys, such as "use", are ignored.
        if (!e.is_object() || !e.contains("index") || !e.contains("name"))
            return MakeError(where + ": expected {\"index\": n, \"name\": text}");
        if (!e["index"].is_number_integer() || !e["name"].is_string())
            return MakeError(where + ": index must be an integer and name a string");
        int n = e["index"].get<int>();
        if (n < 0 || n >= PhysicsSettings::kLayerCount)
            return MakeError(where + ": index out of range");
        std::string name = e["name"].get<std::string>();
        int other = s.LayerIndex(name);
        // Two layers with one name would make LayerIndex return the lower for both. Naming layer 8
        // "Water" fails while layer 4 holds that name, but repeating a layer's own name passes.
        if (!name.empty() && other >= 0 && other != n)
            return MakeError(where + ": name '" + name + "' is already layer " +
                             std::to_string(other));
        s.SetLayerName(n, std::move(name));
    }
    return {};
}

Result<void> ReadPhysics(PhysicsSettings& s, const nlohmann::json& physics) {
    if (!physics.is_object()) return MakeError("\"physics\" must be an object");
    if (auto g = physics.find("gravity"); g != physics.end()) {
        // The size is tested before the elements, so a short array is never read past its end.
        if (!g->is_array() || g->size() != 3 || !(*g)[0].is_number() || !(*g)[1].is_number() ||
            !(*g)[2].is_number())
            return MakeError("physics.gravity: expected [x, y, z]");
        s.gravity = {(*g)[0].get<float>(), (*g)[1].get<float>(), (*g)[2].get<float>()};
    }
    if (auto ig = physics.find("ignore"); ig != physics.end()) {
        if (!ig->is_array()) return MakeError("physics.ignore must be an array of pairs");
        for (std::size_t i = 0; i < ig->size(); ++i) {
            const auto& pair = (*ig)[i];
            std::string where = "physics.ignore[" + std::to_string(i) + "]";
            if (!pair.is_array() || pair.size() != 2)
                return MakeError(where + ": expected [layer, layer]");
            auto a = ReadLayerRef(s, pair[0]);
            if (!a) return MakeError(where + ": " + a.error());
            auto b = ReadLayerRef(s, pair[1]);
            if (!b) return MakeError(where + ": " + b.error());
            // Entries only clear bits, so a pair listed twice, or in both orders, changes nothing
            // more.
            s.SetCollides(*a, *b, false);
        }
    }
    return {};
}

}  // namespace

PhysicsSettings::PhysicsSettings() {
    // All ones: every layer collides with every layer, itself included. The array has no initial
    // values of its own.
    rows_.fill(0xFFFFFFFFu);
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

// Keeping `layer` in range is the caller's duty, as the assert is gone when NDEBUG is defined. The
// JSON readers test their indexes before they get here.
std::size_t PhysicsSettings::Index(int layer) {
    assert(layer >= 0 && layer < kLayerCount && "layer out of range");
    return static_cast<std::size_t>(layer);
}

const std::string& PhysicsSettings::LayerName(int layer) const {
    return names_[Index(layer)];
}

int PhysicsSettings::LayerIndex(std::string_view name) const {
    // Otherwise "" would match the first unnamed layer, which is 3 by default.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (names_[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

void PhysicsSettings::SetLayerName(int layer, std::string name) {
    names_[Index(layer)] = std::move(name);
}

void PhysicsSettings::SetCollides(int a, int b, bool collide) {
    // For layers 8 and 9 the bits are 0x100 and 0x200: row 8 changes bit 0x200 and row 9 bit
    // 0x100. With a equal to b, both lines change the same bit.
    std::uint32_t bitA = 1u << Index(a), bitB = 1u << Index(b);
    if (collide) {
        rows_[Index(a)] |= bitB;
        rows_[Index(b)] |= bitA;
    } else {
        rows_[Index(a)] &= ~bitB;
        rows_[Index(b)] &= ~bitA;
    }
}

Result<PhysicsSettings> PhysicsSettings::FromJson(const nlohmann::json& project) {
    PhysicsSettings s;
    if (!project.is_object()) return MakeError("the project file must hold an object");
    // Layers first: the matrix may name them.
    if (auto l = project.find("layers"); l != project.end())
        if (auto r = ReadLayers(s, *l); !r) return MakeError(r.error());
    if (auto p = project.find("physics"); p != project.end())
        if (auto r = ReadPhysics(s, *p); !r) return MakeError(r.error());
    return s;
}

Result<PhysicsSettings> PhysicsSettings::Load(const ContentRoots& content) {
    auto path = content.Resolve("project.json");
    if (!path) return PhysicsSettings{};
    std::ifstream in(*path);
    // With exceptions switched off by the last argument, bad text gives a discarded value instead
    // of a throw. An empty file ends that way too.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return MakeError("project.json: not valid JSON");
    auto s = FromJson(doc);
    if (!s) return MakeError("project.json: " + s.error());
    return s;
}

}  // namespace engine
