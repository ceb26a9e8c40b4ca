/*
 * Turns a JSON file into a checked document and reads typed members from it, reporting failure
 * through Result. A parser gets its root from ReadFile, calls CheckKeys on each object to refuse
 * misspelled members, then fetches values with the typed readers. The readers keep no state, so
 * their order matters only for which error is reported first.
 */
#include "platform/anim/AnimJson.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace engine::animjson {

Result<nlohmann::json> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return MakeError("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions switched off, bad syntax comes back as a discarded value, which has to be
    // tested before doc is used.
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) return MakeError("not valid JSON");
    if (!doc.is_object()) return MakeError("expected a JSON object at the top");
    return doc;
}

Result<void> CheckKeys(const nlohmann::json& object,
                       std::initializer_list<std::string_view> allowed) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (std::string_view k : allowed) known = known || it.key() == k;
        if (!known) return MakeError("unknown key '" + it.key() + "'");
    }
    return {};
}

Result<float> Number(const nlohmann::json& object, const char* key, float fallback) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    // An explicit null counts as present, so it is an error and does not give the fallback.
    // Integers pass: 2 is read as 2.0.
    if (!it->is_number() || !std::isfinite(it->get<double>()))
        return MakeError(std::string("'") + key + "' must be a number");
    return it->get<float>();
}

Result<bool> Bool(const nlohmann::json& object, const char* key, bool fallback) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) return MakeError(std::string("'") + key + "' must be true or false");
    return it->get<bool>();
}

Result<std::string> String(const nlohmann::json& object, const char* key, std::string fallback) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_string()) return MakeError(std::string("'") + key + "' must be a string");
    return it->get<std::string>();
}

}  // namespace engine::animjson
