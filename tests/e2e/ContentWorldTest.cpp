// The level scenes as a player meets them: each loads and is wired up, the
// zombies find their way to the soldier and bite, his shots kill them, and
// a plain player - walking a route, shooting the nearest zombie, throwing a
// grenade into a crowd - wins levels 1 and 2 within a game-time budget.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "LevelSession.h"
#include "app/GameSession.h"
#include "app/InputBridge.h"
#include "core/CommonData.h"
#include "core/GameController.h"
#include "core/GameDataManager.h"
#include "enemies/BloodPool.h"
#include "enemies/BloodSlideFollow.h"
#include "menus/GameMenu.h"
#include "objectives/DestroyAim.h"
#include "objectives/FindTargetMove.h"
#include "objectives/Tutorial.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/pool/SpawnPool.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIRoot.h"
#include "player/BulletMove.h"
#include "player/PlayerFire.h"
#include "player/PlayerHealth.h"
#include "player/WeaponControl.h"

namespace {

using engine::GameObject;
using engine::Vector3;

struct Level : e2e::LevelSession {
    bool tookGift = false;
    int barsOutsideTheUi = 0;

    void Open(const std::string& scene) { OpenSession(scene, "content-world"); }

    static float Distance(Vector3 a, Vector3 b) {
        const Vector3 d = a - b;
        return std::sqrt(d.x * d.x + d.z * d.z);
    }

    static GameObject& Player() {
        GameObject* p = GameObject::FindWithTag("Player");
        EXPECT_NE(p, nullptr);
        return *p;
    }

    static std::vector<GameObject*> Zombies() {
        std::vector<GameObject*> out;
        GameObject::FindGameObjectsWithTag("Enemy", out);
        return out;
    }

    static game::GameMenu& Menu() {
        game::GameController* gc = game::GameController::Instance.get();
        EXPECT_NE(gc, nullptr);
        return *gc->gameObject().GetComponent<game::GameMenu>();
    }

    // Plays like a newcomer who has been told the way: walks the route,
    // backs off from zombies close by, shoots the nearest one in reach and
    // throws a grenade when three or more crowd him. Stops at a win or a loss.
    void Play(const std::vector<Vector3>& route, double budget, bool loopRoute = false) {
        std::size_t next = 0;
        double grenadeReady = 0;
        const double end = engine::Time::unscaledTimeAsDouble() + budget;
        while (engine::Time::unscaledTimeAsDouble() < end && Count("win") == 0 &&
               Count("lose") == 0) {
            const Vector3 me = Player().transform().position();
            GameObject* nearest = nullptr;
            float best = 1e9f;
            int crowd = 0;
            Vector3 away{0, 0, 0};
            for (GameObject* z : Zombies()) {
                Vector3 d = z->transform().position() - me;
                d.y = 0;
                const float len = std::sqrt(d.x * d.x + d.z * d.z);
                if (len < best) best = len, nearest = z;
                if (len < 6) ++crowd;
                if (len < 3.5f && len > 0.01f) away = away - d * (1.0f / len);
            }
            if (nearest && best < 15) {
                Vector3 d = nearest->transform().position() - me;
                app::InputBridge::Aim(d.x / best, d.z / best, true);
            } else {
                app::InputBridge::Aim(0, 0, false);
            }
            const double now = engine::Time::unscaledTimeAsDouble();
            if (crowd >= 3 && now >= grenadeReady) {
                app::InputBridge::Grenade();
                grenadeReady = now + 4;
            }
            // A gift lying in the level is worth the detour.
            auto* guide = Player().GetComponent<game::FindTargetMove>();
            const bool toGift = guide && guide->Gift && Distance(guide->Gift->position(), me) < 14;
            Vector3 goal = (toGift ? guide->Gift->position() : route[next]) - me;
            goal.y = 0;
            float gl = std::sqrt(goal.x * goal.x + goal.z * goal.z);
            if (!toGift && gl < 1.5f && next + 1 < route.size()) {
                ++next;
            } else if (!toGift && gl < 1.5f && loopRoute) {
                next = 0;
            }
            if (auto* fire = Player().GetComponent<game::PlayerFire>();
                fire && fire->currentWeapon != 0)
                tookGift = true;
            // A hurt zombie's bar is only drawn under the level's UI root.
            for (const auto& o : session->engine().activeScene().objects())
                if (o->activeInHierarchy() && o->GetComponent<game::BloodSlideFollow>() &&
                    !o->GetComponentInParent<engine::UIRoot>())
                    ++barsOutsideTheUi;
            Vector3 dir = gl > 0.01f ? goal * (1.0f / gl) : Vector3{0, 0, 0};
            dir = dir + away * 1.5f;
            const float dl = std::sqrt(dir.x * dir.x + dir.z * dir.z);
            if (dl > 0.01f)
                app::InputBridge::Move(dir.x / dl, dir.z / dl);
            else
                app::InputBridge::Move(0, 0);
            Tick(3 * kFrame);
        }
        app::InputBridge::Move(0, 0);
        app::InputBridge::Aim(0, 0, false);
        // The figures a balance change moves, for the test report.
        RecordProperty("game_seconds", std::to_string(engine::Time::timeAsDouble()));
        RecordProperty("kills", Count("kill"));
        RecordProperty("coins", Menu().GameCoins);
        RecordProperty("took_gift", tookGift ? 1 : 0);
        if (auto* health = Player().GetComponent<game::PlayerHealth>())
            RecordProperty("health_left", health->currentHealth);
    }
};

TEST_F(Level, EveryLevelLoadsWiredToItsControllerPoolAndSoldier) {
    for (int n : {0, 1, 2}) {
        SCOPED_TRACE(n);
        Open("Level" + std::to_string(n));
        Tick(0.1);
        game::GameController* gc = game::GameController::Instance.get();
        ASSERT_NE(gc, nullptr);
        EXPECT_EQ(game::CommonData::current_level, n);
        EXPECT_TRUE(gc->prefabPool);
        EXPECT_TRUE(gc->bloodPool);
        EXPECT_TRUE(gc->mainCamera);
        EXPECT_EQ(gc->player.get(), &Player().transform());
        auto* fire = Player().GetComponent<game::PlayerFire>();
        ASSERT_NE(fire, nullptr);
        ASSERT_EQ(fire->weapons.size(), 6u);
        for (const auto& gun : fire->weapons) EXPECT_TRUE(gun);
        EXPECT_TRUE(fire->GunLight);
        EXPECT_TRUE(fire->FlameParticle);
        TearDown();
        events.clear();
    }
}

TEST_F(Level, TutorialIsCompletedByWalkingToTheMarkersAndShootingTheTargets) {
    Open("Level0");
    GameObject* tutorialObject = GameObject::Find("Tutorial");
    ASSERT_NE(tutorialObject, nullptr);
    auto* tutorial = tutorialObject->GetComponent<game::Tutorial>();
    ASSERT_NE(tutorial, nullptr);
    // The texts are hidden until shown, so they are reached through the tutorial.
    GameObject* texts[] = {tutorial->TextOne.get(), tutorial->TextTwo.get(),
                           tutorial->TextThree.get(), tutorial->TextFour.get()};
    auto button = [](GameObject* panel) -> GameObject& {
        engine::Transform* b = panel->transform().Find("Button");
        EXPECT_NE(b, nullptr);
        return b->gameObject();
    };
    std::vector<Vector3> markers;
    for (const char* m : {"Marker1", "Marker2", "Marker3"}) {
        GameObject* marker = GameObject::Find(m);
        ASSERT_NE(marker, nullptr) << m;
        markers.push_back(marker->transform().position());
    }
    std::vector<GameObject*> targets;
    for (const char* t : {"Target1", "Target2", "Target3"}) {
        targets.push_back(GameObject::Find(t));
        ASSERT_NE(targets.back(), nullptr) << t;
    }
    GameObject* closing = tutorial->TextFive.get();
    ASSERT_NE(closing, nullptr);
    std::size_t next = 0;
    const double end = engine::Time::unscaledTimeAsDouble() + 90;
    while (engine::Time::unscaledTimeAsDouble() < end && !closing->activeSelf()) {
        bool reading = false;
        for (GameObject* panel : texts) {
            if (panel && panel->activeInHierarchy()) {
                // Read it, then tap its button.
                app::InputBridge::Move(0, 0);
                Tick(0.5);
                app::InputBridge::Click(button(panel));
                reading = true;
                ++next;
                break;
            }
        }
        if (!reading) {
            const Vector3 me = Player().transform().position();
            if (next >= 1 && next <= 3) {
                Vector3 d = markers[next - 1] - me;
                const float len = Distance(markers[next - 1], me);
                if (len > 0.3f) app::InputBridge::Move(d.x / len, d.z / len);
            } else if (next >= 4) {
                app::InputBridge::Move(0, 0);
                for (GameObject* t : targets) {
                    if (t->GetComponent<game::DestroyAim>()->DestroySelf) continue;
                    Vector3 d = t->transform().position() - me;
                    const float len = Distance(t->transform().position(), me);
                    app::InputBridge::Aim(d.x / len, d.z / len, true);
                    break;
                }
            }
        }
        Tick(3 * kFrame);
    }
    app::InputBridge::Aim(0, 0, false);
    ASSERT_TRUE(closing->activeSelf());
    EXPECT_EQ(game::GameDataManager::TutoralComplete(), 1);
    EXPECT_EQ(game::GameDataManager::GetTutoral(), 5);
    // Its button leads on to the level select.
    app::InputBridge::Click(button(closing));
    Tick(0.5);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "MenuScene");
}

TEST_F(Level, ACoinDroppedWhereTheSoldierStandsIsPickedUp) {
    Open("Level2");
    Tick(2);
    Menu().HideTitle();
    Tick(0.1);
    // A zombie dying at his feet drops its coin one unit up, inside him.
    game::GameController::Instance->ShowCoin(Player().transform().position() - Vector3{0, 0.9f, 0});
    Tick(0.2);
    EXPECT_EQ(Count("coins"), 1);
    EXPECT_EQ(Menu().GameCoins, 5);
}

TEST_F(Level, ShotgunPelletsFanOutLevelAroundWhereTheSoldierAims) {
    Open("Level2");
    Tick(2);
    Menu().HideTitle();
    auto* fire = Player().GetComponent<game::PlayerFire>();
    fire->ExchangeWeapon(1, true);
    // Aim along +x and let the body settle before the first shot counts.
    app::InputBridge::Aim(1, 0, true);
    Tick(1.5);
    std::vector<Vector3> pellets;
    for (const auto& o : session->engine().activeScene().objects()) {
        if (!o->activeInHierarchy()) continue;
        auto* bullet = o->GetComponent<game::BulletMove>();
        if (bullet && !bullet->spent()) pellets.push_back(o->transform().forward());
    }
    app::InputBridge::Aim(0, 0, false);
    ASSERT_GE(pellets.size(), 5u);
    float least = 90, most = -90;
    for (const Vector3& f : pellets) {
        EXPECT_NEAR(f.y, 0, 0.02f);  // level: none flies over a zombie's head
        const float side = std::atan2(-f.z, f.x) * 57.2958f;
        least = std::min(least, side);
        most = std::max(most, side);
    }
    // A 20 degree fan centred on the aim.
    EXPECT_NEAR(least, -10, 3);
    EXPECT_NEAR(most, 10, 3);
}

TEST_F(Level, ArenaZombiesFindTheStandingSoldierAndBiteHim) {
    Open("Level2");
    Tick(2);
    Menu().HideTitle();
    auto* health = Player().GetComponent<game::PlayerHealth>();
    ASSERT_NE(health, nullptr);
    Tick(20);
    EXPECT_LT(health->currentHealth, 100);
}

TEST_F(Level, TownStreetIsWonAtTheGoalArea) {
    Open("Level1");
    Tick(2);
    Menu().HideTitle();
    // Through the gaps of the three barricades to the goal.
    Play({{0, 0, 30},
          {5.5f, 0, 40},
          {5.5f, 0, 52},
          {-5.5f, 0, 78},
          {-5.5f, 0, 92},
          {0, 0, 118},
          {0, 0, 132},
          {0, 0, 150}},
         150);
    const Vector3 at = Player().transform().position();
    EXPECT_EQ(Count("lose"), 0) << "at " << at.x << ", " << at.z;
    EXPECT_EQ(Count("win"), 1) << "at " << at.x << ", " << at.z << " after "
                               << engine::Time::timeAsDouble();
    EXPECT_GT(Count("kill"), 0);
    EXPECT_EQ(barsOutsideTheUi, 0);
}

TEST_F(Level, ArenaIsWonAtTheEightiethKill) {
    Open("Level2");
    Tick(2);
    Menu().HideTitle();
    // Circling the fountain keeps the crowd behind him.
    Play({{8, 0, -8}, {8, 0, 8}, {-8, 0, 8}, {-8, 0, -8}}, 420, true);
    EXPECT_EQ(Count("lose"), 0);
    EXPECT_EQ(Count("win"), 1);
    EXPECT_GE(Count("kill"), 80);
    // The shotgun gift came and was picked up on the way.
    EXPECT_TRUE(tookGift);
    EXPECT_EQ(barsOutsideTheUi, 0);
}

}  // namespace
