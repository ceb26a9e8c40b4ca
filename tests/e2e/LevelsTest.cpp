// Levels 3 to 8 as a newcomer plays them: each loads, its zombies come for
// the soldier (or for what he guards), and a player who walks the level's
// plan, shoots what threatens him and what the level asks him to break, and
// throws a grenade into a crowd, wins it within a budget of game time.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/InputBridge.h"
#include "core/CommonData.h"
#include "core/GameController.h"
#include "enemies/EnemyHealth.h"
#include "menus/GameMenu.h"
#include "objectives/LevelFourCarMove.h"
#include "objectives/RobberMove.h"
#include "objectives/WinDestroyBlocks.h"
#include "objectives/WinSaveAirplane.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "player/PlayerHealth.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr double kFrame = 1.0 / 60.0;

// One step of a level's plan.
struct Step {
    enum Kind {
        Goto,     // walk to `where` (a point, or the object at `path` while it is there)
        Shoot,    // break the object at `path`, walking up to it while it is far
        Collect,  // walk to each active child of the object at `path` in turn
        Hold,     // stay where he is and fight until the level ends
    } kind;
    std::string path;
    Vector3 where{0, 0, 0};
};

struct LevelCase {
    const char* scene;
    std::vector<Step> plan;
    double budget;  // game seconds
};

void PrintTo(const LevelCase& level, std::ostream* os) {
    *os << level.scene;
}

float Flat(Vector3 d) {
    return std::sqrt(d.x * d.x + d.z * d.z);
}

// A shootable objective is done when it is gone or its health is spent
// (level-5 engine sets stay in the scene when broken).
bool Standing(GameObject* o) {
    if (!o || !o->activeInHierarchy()) return false;
    if (auto* block = o->GetComponent<game::WinDestroyBlocks>()) return block->current > 0;
    if (auto* robber = o->GetComponent<game::RobberMove>()) return robber->current > 0;
    return true;
}

struct Levels : ::testing::TestWithParam<LevelCase> {
    std::unique_ptr<app::GameSession> session;
    std::vector<std::string> events;
    int traceSink = 0;
    Vector3 lastPos{0, 0, 0};
    double stuckCheck = 0;
    double sidestepUntil = 0;
    float sidestepSign = 1;
    std::size_t stepReached = 0;  // for the failure message

    void Open(const std::string& scene) {
        app::Options options;
        options.headless = true;
        options.scene = scene;
        options.seed = 1;
        const auto dir = std::filesystem::temp_directory_path() /
                         ("holdout-levels-" + scene + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        options.dataDir = dir.string();
        session = std::make_unique<app::GameSession>(options);
        ASSERT_EQ(session->error(), "");
        traceSink = engine::Trace::Get().AddObserver(
            [this](const nlohmann::ordered_json& line) { events.push_back(line.value("ev", "")); });
        auto loaded = session->engine().scenes().LoadNow(scene);
        ASSERT_TRUE(loaded) << loaded.error();
    }

    void TearDown() override {
        app::InputBridge::Move(0, 0);
        app::InputBridge::Aim(0, 0, false);
        if (traceSink) engine::Trace::Get().RemoveObserver(traceSink);
        traceSink = 0;
        session.reset();
    }

    void Tick(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) session->engine().Tick(kFrame);
    }

    int Count(const std::string& ev) const {
        return static_cast<int>(std::count(events.begin(), events.end(), ev));
    }

    static GameObject* Player() { return GameObject::FindWithTag("Player"); }

    static game::GameMenu& Menu() {
        return *game::GameController::Instance->gameObject().GetComponent<game::GameMenu>();
    }

    static std::vector<GameObject*> LivingZombies() {
        std::vector<GameObject*> all, out;
        GameObject::FindGameObjectsWithTag("Enemy", all);
        for (GameObject* z : all) {
            auto* health = z->GetComponent<game::EnemyHealth>();
            if (z->activeInHierarchy() && (!health || health->currentHealth > 0)) out.push_back(z);
        }
        return out;
    }

    static GameObject* NearestChild(GameObject* parent, Vector3 me) {
        GameObject* best = nullptr;
        float bestD = 1e9f;
        if (!parent) return nullptr;
        for (engine::Transform* child : parent->transform().children()) {
            if (!child->gameObject().activeInHierarchy()) continue;
            const float d = Flat(child->position() - me);
            if (d < bestD) bestD = d, best = &child->gameObject();
        }
        return best;
    }

    // Walks toward `goal`, side-stepping when he stops making way.
    void Walk(Vector3 me, Vector3 goal, Vector3 away) {
        const double now = engine::Time::timeAsDouble();
        if (now >= stuckCheck) {
            if (Flat(me - lastPos) < 0.6f && Flat(goal - me) > 1.0f) {
                sidestepUntil = now + 1.2;
                sidestepSign = -sidestepSign;
            }
            lastPos = me;
            stuckCheck = now + 1.0;
        }
        Vector3 d = goal - me;
        d.y = 0;
        const float len = Flat(d);
        Vector3 dir = len > 0.3f ? d * (1.0f / len) : Vector3{0, 0, 0};
        if (now < sidestepUntil) dir = dir * 0.3f + Vector3{-dir.z, 0, dir.x} * sidestepSign;
        dir = dir + away * 1.5f;
        const float dl = Flat(dir);
        if (dl > 0.01f)
            app::InputBridge::Move(dir.x / dl, dir.z / dl);
        else
            app::InputBridge::Move(0, 0);
    }

    void Aim(Vector3 me, Vector3 at) {
        Vector3 d = at - me;
        const float len = Flat(d);
        if (len < 0.01f) return app::InputBridge::Aim(0, 0, false);
        app::InputBridge::Aim(d.x / len, d.z / len, true);
    }

    void Play(const std::vector<Step>& plan, double budget) {
        std::size_t next = 0;
        double grenadeReady = 0;
        const double end = engine::Time::timeAsDouble() + budget;
        while (engine::Time::timeAsDouble() < end && Count("win") == 0 && Count("lose") == 0 &&
               next < plan.size()) {
            GameObject* player = Player();
            ASSERT_NE(player, nullptr);
            const Vector3 me = player->transform().position();
            GameObject* nearest = nullptr;
            float best = 1e9f;
            int crowd = 0;
            Vector3 away{0, 0, 0};
            for (GameObject* z : LivingZombies()) {
                const Vector3 d = z->transform().position() - me;
                const float len = Flat(d);
                if (len < best) best = len, nearest = z;
                if (len < 6) ++crowd;
                if (len < 3.5f && len > 0.01f) away = away - Vector3{d.x, 0, d.z} * (1.0f / len);
            }
            const double now = engine::Time::timeAsDouble();
            if (crowd >= 3 && now >= grenadeReady) {
                app::InputBridge::Grenade();
                grenadeReady = now + 4;
            }

            stepReached = next;
            const Step& step = plan[next];
            GameObject* object = step.path.empty() ? nullptr : GameObject::Find(step.path);
            bool done = false;
            Vector3 goal = step.where;
            GameObject* mark = nullptr;  // what the step wants shot
            switch (step.kind) {
                case Step::Goto:
                    if (!step.path.empty()) {
                        if (!object)
                            done = true;
                        else
                            goal = object->transform().position();
                    }
                    if (!done && Flat(goal - me) < 1.2f) done = true;
                    break;
                case Step::Shoot:
                    if (!Standing(object)) {
                        done = true;
                    } else {
                        mark = object;
                        goal = Flat(object->transform().position() - me) > 9
                                   ? object->transform().position()
                                   : me;
                    }
                    break;
                case Step::Collect:
                    if (GameObject* item = NearestChild(object, me))
                        goal = item->transform().position();
                    else
                        done = true;
                    break;
                case Step::Hold:
                    goal = me;
                    break;
            }
            if (done) {
                ++next;
                continue;
            }
            // Zombies close by come first; then what the step wants broken.
            if (nearest && (best < 7 || (!mark && best < 16)))
                Aim(me, nearest->transform().position() + Vector3{0, 0.8f, 0});
            else if (mark)
                Aim(me, mark->transform().position() + Vector3{0, 1.0f, 0});
            else
                app::InputBridge::Aim(0, 0, false);
            Walk(me, goal, game::CommonData::isInTruck ? Vector3{0, 0, 0} : away);
            Tick(3 * kFrame);
        }
        app::InputBridge::Move(0, 0);
        app::InputBridge::Aim(0, 0, false);
        // Play on to the end of a level held by a countdown or a script.
        while (engine::Time::timeAsDouble() < end && Count("win") == 0 && Count("lose") == 0)
            Tick(0.5);
        RecordProperty("game_seconds", std::to_string(engine::Time::timeAsDouble()));
        RecordProperty("kills", Count("kill"));
        if (auto* health = Player()->GetComponent<game::PlayerHealth>())
            RecordProperty("health_left", health->currentHealth);
    }
};

TEST_P(Levels, LoadsZombiesComeAndItIsWonByItsPlan) {
    const LevelCase& level = GetParam();
    Open(level.scene);
    Tick(2);
    EXPECT_EQ(game::CommonData::current_level, std::string(level.scene).back() - '0');
    EXPECT_TRUE(game::CommonData::isGameEnd) << "nothing moves before the title is dismissed";
    Menu().HideTitle();
    Play(level.plan, level.budget);
    EXPECT_GT(Count("kill"), 0) << "zombies came and were shot";
    EXPECT_EQ(Count("lose"), 0);
    const Vector3 at = Player()->transform().position();
    EXPECT_EQ(Count("win"), 1) << "at t = " << engine::Time::timeAsDouble() << ", step "
                               << stepReached << ", soldier at " << at.x << ", " << at.z
                               << ", health "
                               << Player()->GetComponent<game::PlayerHealth>()->currentHealth
                               << ", kills " << Count("kill");
}

using S = Step;
const LevelCase kLevels[] = {
    {"Level3",
     {{S::Goto, "Key1"},
      {S::Goto, "", {-13, 0, 31}},
      {S::Goto, "", {-6, 0, 52}},
      {S::Goto, "DoorArea"},
      {S::Goto, "Key2"},
      {S::Shoot, "Robber"},
      {S::Goto, "Key3"},
      {S::Goto, "DoorArea"},
      {S::Hold}},
     240},
    {"Level4",
     {{S::Shoot, "Fence"}, {S::Goto, "", {0, 0, 34}}, {S::Goto, "JumpArea"}, {S::Hold}},
     180},
    {"Level5",
     {{S::Goto, "", {-20, 0, 0}},
      {S::Shoot, "World/Engine0"},
      {S::Goto, "", {0, 0, 14}},
      {S::Shoot, "World/Engine2"},
      {S::Goto, "", {18, 0, 4}},
      {S::Shoot, "World/Engine1"},
      {S::Hold}},
     300},
    {"Level6", {{S::Goto, "", {0, 0, -4}}, {S::Hold}}, 150},
    {"Level8",
     {{S::Goto, "", {0, 0, 8}},
      {S::Goto, "HallEntry"},
      {S::Goto, "", {0, 0, 38}},
      {S::Collect, "World/Collects"},
      {S::Goto, "", {0, 0, 72}},
      {S::Goto, "Goal"},
      {S::Hold}},
     240},
};

INSTANTIATE_TEST_SUITE_P(Campaign, Levels, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
