/*
 * Reads the ad settings JSON into an AdsConfig, checking the entries one after another and
 * returning at the first bad one. The result is built in a local and handed back only once
 * everything has passed, so a caller never gets a half-filled config. LoadFromContent only finds
 * the file and leaves the rest to Load.
 */
#include "platform/services/ads/AdsConfig.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/assets/ContentRoots.h"

namespace engine::ads {
namespace {

// The length must match exactly: five or seven digits fail the game id's check for six just as a
// letter does.
bool AllOf(const std::string& s, std::size_t length, bool (*ok)(char)) {
    return s.size() == length && std::all_of(s.begin(), s.end(), ok);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsUpperHex(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F');
}

}  // namespace

Result<AdsConfig> AdsConfig::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return MakeError("cannot read " + file.string());
    // With exceptions turned off, a syntax error or an empty file gives a discarded value, which
    // the check below turns into an error result.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    auto bad = [&](const std::string& what) { return MakeError(file.string() + ": " + what); };
    if (j.is_discarded() || !j.is_object()) return bad("not a JSON object");

    // A missing entry and one of the wrong type both give null. The pointer reaches into `j`, so
    // it is good only while `j` lives.
    auto section = [&](const char* name) -> const nlohmann::json* {
        auto it = j.find(name);
        return it != j.end() && it->is_object() ? &*it : nullptr;
    };
    const nlohmann::json* a = section("networkA");
    const nlohmann::json* b = section("networkB");
    if (!a) return bad("networkA must be an object");
    if (!b) return bad("networkB must be an object");

    AdsConfig c;
    // The type is tested before `get`, which would throw on a mismatch; `out` is written only on
    // success.
    auto text = [&](const nlohmann::json& s, const char* key, std::string& out) {
        auto it = s.find(key);
        if (it == s.end() || !it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    auto flag = [&](const nlohmann::json& s, const char* key, bool& out) {
        auto it = s.find(key);
        if (it == s.end() || !it->is_boolean()) return false;
        out = it->get<bool>();
        return true;
    };
    // Pairs each key with a pointer to its field in `c`, so the three ids share one check.
    for (auto [key, out] : {std::pair{"bannerId", &c.bannerId},
                            {"interstitialId", &c.interstitialId},
                            {"rewardedId", &c.rewardedId}}) {
        if (!text(*a, key, *out) || out->empty())
            return bad(std::string("networkA.") + key + " must be a non-empty string");
    }
    if (!text(*a, "testDeviceId", c.testDeviceId) || !AllOf(c.testDeviceId, 32, IsUpperHex))
        return bad("networkA.testDeviceId must be 32 uppercase hexadecimal digits");
    if (!flag(*a, "childDirected", c.childDirected))
        return bad("networkA.childDirected must be true or false");
    if (!text(*b, "gameId", c.gameId) || !AllOf(c.gameId, 6, IsDigit))
        return bad("networkB.gameId must be six decimal digits");
    if (!flag(*b, "testMode", c.testMode)) return bad("networkB.testMode must be true or false");

    std::string simulator;
    // This entry is optional: without it the text stays empty and still goes through Parse, but a
    // present value that is not a string is an error.
    if (j.contains("simulator") && !text(j, "simulator", simulator))
        return bad("simulator must be a string");
    auto sim = AdSimSettings::Parse(simulator);
    if (!sim) return bad("simulator: " + sim.error());
    c.simulator = std::move(*sim);
    return c;
}

Result<AdsConfig> AdsConfig::LoadFromContent(const ContentRoots& roots) {
    auto file = roots.Resolve("ads.json");
    if (!file) return MakeError(file.error());
    return Load(*file);
}

}  // namespace engine::ads
