/*
 * Loads the store links from a JSON file, dumps the shared state as JSON and puts the run-time
 * flags and counters back to their starting values. Loading checks everything into locals first
 * and assigns the static fields last, so a rejected file leaves the previous links in force. The
 * dump and the reset list fields by hand, so a new run-time field must be added to both.
 */
#include "core/CommonData.h"

#include <fstream>

namespace game {

engine::Result<void> CommonData::LoadLinks(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return engine::MakeError("cannot read " + file.string());
    // With exceptions switched off, malformed text gives a discarded value, which the check below
    // turns into an error result.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    auto bad = [&](const std::string& what) { return engine::MakeError(file.string() + ": " + what); };
    if (j.is_discarded() || !j.is_object()) return bad("not a JSON object");
    // Returns false for a missing key or a non-string value, leaving `out` untouched; without the
    // type check, get would throw.
    auto str = [&](const char* key, std::string& out) -> bool {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    std::string app, web;
    // rfind from position 0 matches only at the very start. The size test then rejects the bare
    // 20-character prefix, so at least one character must follow "id=".
    if (!str("apdroidAppUrl", app) || app.rfind("market://details?id=", 0) != 0 ||
        app.size() == std::string("market://details?id=").size())
        return bad("apdroidAppUrl must be market://details?id=<package>");
    if (!str("googleShareUrl", web)) return bad("googleShareUrl must be a string");
    auto more = j.find("moreGameUrl");
    if (more == j.end() || !more->is_array() || more->size() != 4) return bad("moreGameUrl must hold four links");
    std::array<std::string, 4> links;
    for (std::size_t i = 0; i < 4; ++i) {
        if (!(*more)[i].is_string()) return bad("moreGameUrl must hold four links");
        links[i] = (*more)[i].get<std::string>();
    }
    apdroidAppUrl = app;
    googleShareUrl = web;
    moreGameUrl = links;
    return {};
}

// The ordered JSON type keeps insertion order, so the order of these assignments is the order of
// the output.
nlohmann::ordered_json CommonData::ToJson() {
    nlohmann::ordered_json j;
    j["isGuide"] = isGuide;
    j["current_level"] = current_level;
    j["isGamePause"] = isGamePause;
    j["isGameEnd"] = isGameEnd;
    j["isGameStart"] = isGameStart;
    j["playerFire"] = playerFire;
    j["saveNumber"] = saveNumber;
    j["CurrentEnemyNumber"] = CurrentEnemyNumber;
    j["MaxEnemyNumber"] = MaxEnemyNumber;
    j["CurrentDamage"] = CurrentDamage;
    j["CurrentWeapon"] = CurrentWeapon;
    j["isInTruck"] = isInTruck;
    j["isTarget"] = isTarget;
    j["isFire"] = isFire;
    j["TouchPress"] = TouchPress;
    j["FirstEnterGame"] = FirstEnterGame;
    j["isGiftExist"] = isGiftExist;
    j["isCnaGiveGift"] = isCnaGiveGift;
    j["apdroidAppUrl"] = apdroidAppUrl;
    j["googleShareUrl"] = googleShareUrl;
    j["moreGameUrl"] = moreGameUrl;
    j["CanShowRate"] = CanShowRate;
    j["FirstLoad"] = FirstLoad;
    return j;
}

// Leaves the three links as they are, so links loaded earlier survive a reset.
void CommonData::ResetForTests() {
    isGuide = false;
    current_level = 0;
    isGamePause = false;
    isGameEnd = true;
    isGameStart = false;
    playerFire = false;
    saveNumber = 2;
    CurrentEnemyNumber = 0;
    MaxEnemyNumber = 0;
    CurrentDamage = 5;
    CurrentWeapon = 0;
    isInTruck = false;
    isTarget = false;
    isFire = false;
    TouchPress = false;
    FirstEnterGame = true;
    isGiftExist = false;
    isCnaGiveGift = true;
    CanShowRate = false;
    FirstLoad = true;
}

}  // namespace game
