/*
 * Gives each test a fresh engine and builders that assemble objects while they are inactive, so
 * that fields are wired before activation. SetUp resets static game state and subscribes to the
 * trace, and TearDown ends that subscription. MakeController keeps its pool and menu in the
 * fixture and returns an active controller, while MakeSoldier returns an inactive soldier that the
 * caller must switch on. A derived fixture with its own SetUp has to call this one first, because
 * the builders and Count rely on it.
 */
#pragma once
// Shared pieces of the soldier tests: one engine per test, the shared state
// reset, the sticks, a trace recorder, and builders for the soldier, his
// guns and the level controller with its pool.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CommonData.h"
#include "core/GameController.h"
#include "menus/GameMenu.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/input/InputSystem.h"
#include "platform/pool/SpawnPool.h"
#include "platform/render/Light.h"
#include "platform/ui/UILabel.h"
#include "player/PlayerAnimator.h"
#include "player/PlayerFire.h"
#include "player/WeaponControl.h"

namespace playertest {

using namespace engine;
using namespace game;

// A controller holding every parameter the soldier's animator writes.
inline std::shared_ptr<AnimatorController> SoldierController() {
    // Each call makes a new controller, so soldiers do not share one. A parameter that
    // PlayerAnimator starts to write has to be added to the list below with the matching type.
    auto c = std::make_shared<AnimatorController>();
    c->name = "Soldier";
    using T = AnimatorParameterType;
    for (auto [name, type] : std::vector<std::pair<const char*, T>>{{"MoveType", T::Int},
                                                                    {"Static_b", T::Bool},
                                                                    {"Speed_f", T::Float},
                                                                    {"WeaponType_int", T::Int},
                                                                    {"Shoot_b", T::Bool},
                                                                    {"Reload_b", T::Bool},
                                                                    {"FullAuto_b", T::Bool},
                                                                    {"Death_b", T::Bool},
                                                                    {"DeathType_int", T::Int},
                                                                    {"Jump_b", T::Bool}})
        c->parameters.push_back({name, type, {}});
    // One state is enough, since the tests read parameters and not the state being played.
    c->states.push_back({});
    c->states.back().name = "Idle";
    return c;
}

// Figures for one gun: seconds between shots, seconds for a reload, and rounds in a clip. Tests
// fill it by position, as in {0.1f, 0.7f, 30}, so reordering the fields would silently change
// their meaning.
struct GunFigures {
    float interval = 0.1f;
    float reload = 0.5f;
    int clip = 3;
};

struct PlayerFixture : ::testing::Test {
    Engine engine;
    std::vector<std::string> events;  // trace "ev" names, in order
    // The handle returned by AddObserver, kept because TearDown needs it to remove this very
    // observer.
    int observer = 0;

    void SetUp() override {
        CommonData::ResetForTests();
        GameController::GameState.Clear();
        // The flag is static and a soldier's death leaves it true, so without this reset one test
        // could end the level for the next.
        CommonData::isGameEnd = false;
        // The callback captures this, so it must be removed before the fixture is destroyed. An
        // entry without an ev field gets the default given here instead of raising an error.
        observer = Trace::Get().AddObserver(
            [this](const nlohmann::ordered_json& j) { events.push_back(j.value("ev", "")); });
    }
    void TearDown() override {
        Trace::Get().RemoveObserver(observer);
        GameController::GameState.Clear();
    }

    // Counts from SetUp onward, not since the previous call, and only exact matches of the name.
    int Count(const std::string& ev) const {
        return static_cast<int>(std::count(events.begin(), events.end(), ev));
    }
    // Physics steps, one frame each.
    void Step(int n = 1) {
        // Each tick advances one fixed step of 0.02 s, so Step(101) covers 2.02 s.
        for (int i = 0; i < n; ++i) engine.Tick(Time::kFixedDeltaTime);
    }
    static void Stick(StickSide side, float x, float y) {
        // The last argument marks the stick as held; Release sends a centred stick with false.
        InputSystem::Get().SetStick(side, x, y, true);
    }
    static void Release(StickSide side) { InputSystem::Get().SetStick(side, 0, 0, false); }

    // The level controller with the level's pool and, when asked for, the
    // in-level menu beside it with its kill and coin labels.
    GameController* MakeController(int level, bool withMenu = false) {
        GameObject* poolObject = engine.CreateGameObject("PoolManager");
        poolObject->SetActive(false);
        pool = poolObject->AddComponent<SpawnPool>();
        pool->poolName = "Level";
        poolObject->SetActive(true);
        GameObject* o = engine.CreateGameObject("GameController");
        o->SetActive(false);
        auto* gc = o->AddComponent<GameController>();
        // Level, pool and the optional menu are set while the object is inactive, so that they are
        // in place when it is activated below.
        gc->current_level = level;
        gc->prefabPool = pool;
        if (withMenu) {
            menu = o->AddComponent<GameMenu>();
            GameObject* counter = engine.CreateGameObject("Counter");
            menu->EnemyNumber =
                engine.CreateGameObject("Killed", &counter->transform())->AddComponent<UILabel>();
            menu->EnemyNumberMax =
                engine.CreateGameObject("Goal", &counter->transform())->AddComponent<UILabel>();
            menu->GameCoinsText = engine.CreateGameObject("Coins")->AddComponent<UILabel>();
        }
        o->SetActive(true);
        return gc;
    }
    // Null until MakeController has run; menu stays null unless withMenu was true. Both point to
    // components on objects the engine created.
    SpawnPool* pool = nullptr;
    GameMenu* menu = nullptr;

    // The soldier with an animator, the weapon controller, six guns (0..5)
    // as children, both clip labels and the muzzle light.
    struct Soldier {
        // These pointers do not own anything. Without withFire, everything from fire down to light
        // stays null or empty.
        GameObject* object = nullptr;
        Animator* animator = nullptr;
        PlayerAnimator* ani = nullptr;
        PlayerFire* fire = nullptr;
        std::vector<WeaponControl*> guns;
        UILabel* current = nullptr;
        UILabel* max = nullptr;
        Light* light = nullptr;
    };
    Soldier MakeSoldier(std::vector<GunFigures> figures = {}, int startWeapon = 0,
                        bool withFire = true) {
        // Pads a short list with default guns and drops entries beyond six, so the indexing by gun
        // below is always valid. An empty list gives six default guns.
        figures.resize(6);
        Soldier s;
        s.object = engine.CreateGameObject("Player");
        s.object->SetTag("Player");
        // The soldier is returned inactive, which lets a test add components and references first;
        // PlayerHealthTest does so.
        s.object->SetActive(false);
        s.animator = s.object->AddComponent<Animator>();
        s.animator->controller = SoldierController();
        s.ani = s.object->AddComponent<PlayerAnimator>();
        s.ani->playerAnimator = s.animator;
        if (withFire) {
            s.fire = s.object->AddComponent<PlayerFire>();
            s.fire->playerAni = s.ani;
            s.fire->currentWeapon = startWeapon;
            for (int i = 0; i < 6; ++i) {
                GameObject* g =
                    engine.CreateGameObject("Gun" + std::to_string(i), &s.object->transform());
                // Guns begin switched off, so an active gun in a test shows that PlayerFire has
                // selected it.
                g->SetActive(false);
                auto* w = g->AddComponent<WeaponControl>();
                w->timer = figures[static_cast<size_t>(i)].interval;
                w->timerClip = figures[static_cast<size_t>(i)].reload;
                w->MaxBulletNumber = figures[static_cast<size_t>(i)].clip;
                w->missileposition = &g->transform();
                s.guns.push_back(w);
                // The same index means the same gun in s.guns, in the weapons list and in
                // startWeapon.
                s.fire->weapons.emplace_back(w);
            }
            GameObject* hud = engine.CreateGameObject("Hud");
            s.current =
                engine.CreateGameObject("Current", &hud->transform())->AddComponent<UILabel>();
            s.max = engine.CreateGameObject("Max", &hud->transform())->AddComponent<UILabel>();
            s.fire->CurrentBullet = s.current;
            s.fire->MaxBullet = s.max;
            s.light =
                engine.CreateGameObject("GunLight", &s.object->transform())->AddComponent<Light>();
            // Off from the start, so a lit muzzle light can be traced to a shot.
            s.light->SetEnabled(false);
            s.fire->GunLight = s.light;
        }
        return s;
    }
};

}  // namespace playertest
