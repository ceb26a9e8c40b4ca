#pragma once
// Small readers shared by the controller and clip file parsers. Internal to
// the anim module. Every error message is ready to be prefixed with the
// position of the entry it is about ("states[2]: ...").
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"

namespace engine::animjson {

// Reads and parses a JSON file.
Result<nlohmann::json> ReadFile(const std::filesystem::path& file);

// A typo in a key would otherwise silently fall back to a default.
Result<void> CheckKeys(const nlohmann::json& object,
                       std::initializer_list<std::string_view> allowed);

// Optional members with defaults; a present member of the wrong type is an error.
Result<float> Number(const nlohmann::json& object, const char* key, float fallback);
Result<bool> Bool(const nlohmann::json& object, const char* key, bool fallback);
Result<std::string> String(const nlohmann::json& object, const char* key, std::string fallback);

// "where: message", for nesting positions into errors.
inline Error At(const std::string& where, const std::string& message) {
    return MakeError(where + ": " + message);
}

}  // namespace engine::animjson
