#pragma once
// The shared run-time state: flags, counters and links that every script
// reads and writes directly. It takes its initial values once per process,
// survives scene loads and is never saved. Per-level fields are reset by
// GameController and GameMenu when a level starts.
#include <array>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"

namespace game {

struct CommonData {
    static inline bool isGuide = false;
    static inline int current_level = 0;
    static inline bool isGamePause = false;
    static inline bool isGameEnd = true;
    static inline bool isGameStart = false;
    static inline bool playerFire = false;
    static inline int saveNumber = 2;
    static inline int CurrentEnemyNumber = 0;
    static inline int MaxEnemyNumber = 0;
    static inline int CurrentDamage = 5;
    static inline int CurrentWeapon = 0;
    static inline bool isInTruck = false;
    static inline bool isTarget = false;
    static inline bool isFire = false;
    static inline bool TouchPress = false;
    static inline bool FirstEnterGame = true;
    static inline bool isGiftExist = false;
    static inline bool isCnaGiveGift = true;
    // The store links are settings (content/links.json), read by LoadLinks.
    static inline std::string apdroidAppUrl;
    static inline std::string googleShareUrl;
    static inline std::array<std::string, 4> moreGameUrl;
    static inline bool CanShowRate = false;
    static inline bool FirstLoad = true;

    // Reads the links from a links file ({"apdroidAppUrl": ..., "googleShareUrl": ...,
    // "moreGameUrl": [four links]}). `apdroidAppUrl` must keep the store
    // application's form: market://details?id=<package>.
    static engine::Result<void> LoadLinks(const std::filesystem::path& file);
    // Every field with its current value, in declaration order.
    static nlohmann::ordered_json ToJson();
    // Back to the initial values (tests that need a fresh process's state).
    static void ResetForTests();
};

// Two weapon constants that no component reads.
struct G {
    static inline int Pistol = 0;
    static inline int SA_Wep_SMG = 1;
};

}  // namespace game
