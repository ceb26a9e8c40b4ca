#pragma once
// Plays the game like a player (--autopilot): each frame, before the input
// commit, it looks at the scene and answers through the same controls a
// player has: the two sticks, the grenade button and clicks on the UI's
// buttons. It never writes game state.
//
// In a level it presses the buttons its plan names whenever they show (the
// title, the tutorial's texts), shoots at the nearest zombie it can see,
// backs away from those too close, throws grenades at groups, picks up
// coins and gifts nearby when it is quiet, and works through the scene's
// plan (content/autopilot/<Scene>.json, see AutopilotPlan) to the goal. On
// the lose panel it tries the plan's ways to go on. A scene without a plan
// is left alone.
//
// Lifetime: made once for a run, after the session's engine exists; it hooks
// itself into the frame and unhooks when destroyed.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AutopilotPlan.h"
#include "platform/core/Ref.h"
#include "platform/core/Result.h"
#include "platform/math/Math.h"

namespace engine {
class Engine;
class GameObject;
class UIButton;
class UIWidget;
}  // namespace engine

namespace app {

class Autopilot {
  public:
    // Reads and checks every plan under the content roots' autopilot/ folder
    // (the first root that has a scene's plan wins); a bad plan is an error
    // naming the file, the step and the key.
    static engine::Result<std::unique_ptr<Autopilot>> Create(engine::Engine& engine);
    ~Autopilot();

    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    // Hook order: after the input script (-1000), before the UI (900) and
    // the input commit (1000).
    static constexpr int kHookOrder = -900;

  private:
    explicit Autopilot(std::map<std::string, AutopilotPlan> plans);

    struct Goal {
        bool has = false;
        engine::Vector3 point{0, 0, 0};
    };
    // A living zombie in range; whether the soldier sees it is looked up
    // only when a decision needs it (a sight ray each).
    struct Threat {
        float distance;  // flat distance from the soldier
        engine::GameObject* zombie;
        int inSight = -1;  // -1: not looked yet
    };

    void Frame();
    void EnterScene(const std::string& name);
    bool PressReactive();
    bool HandleLose();
    void RunStep(Goal& goal, engine::GameObject*& priorityTarget);
    bool StepOver(const PlanStep& step);
    // The objects the step is about, counting those that went away.
    std::vector<engine::GameObject*> StepObjects(const PlanStep& step);
    // True once the step's button has been pressed (or there is nothing to press).
    bool PressStep(const PlanStep& step);
    void NextStep(const char* why);
    // Moving and shooting, each frame of play.
    void Steer(const Goal& goal, engine::GameObject* priorityTarget);
    // Living zombies in range, nearest first, into threats_.
    void FindThreats(const engine::Vector3& here);
    bool InSight(const engine::Vector3& here, Threat& t) const;
    // The nearest threat in sight, or null.
    Threat* NearestInSight(const engine::Vector3& here);
    void AimAndThrow(const engine::Vector3& here, engine::GameObject* priorityTarget);
    // A coin or gift worth the detour, when no zombie is close.
    Goal PickupGoal(const engine::Vector3& here);
    engine::Vector3 PathDirection(const engine::Vector3& here, const Goal& goal);
    // Sidesteps for a moment when walking has stopped making way.
    engine::Vector3 Unstick(const engine::Vector3& here, engine::Vector3 dir);
    void Release();

    // Presses `button` once it has been clickable for the plan's press delay.
    bool PressWhenReady(engine::UIButton* button);
    std::vector<engine::GameObject*> Select(const PlanSelector& sel) const;
    engine::GameObject* Nearest(const std::vector<engine::GameObject*>& objs) const;
    engine::UIButton* FindButton(const std::string& method, const std::string* arg) const;
    // A player can press only what is on top (see the .cpp).
    bool Reachable(const engine::UIButton& button) const;
    // The frame's view of the UI (buttons, draw order, the lose panel) is
    // gathered once and dropped when the frame starts or a click may have
    // changed the UI.
    void ForgetUI();
    bool Won() const;
    bool LosePanelShown() const;

    std::map<std::string, AutopilotPlan> plans_;
    const AutopilotPlan* plan_ = nullptr;
    std::string scene_;
    int hook_ = 0;

    // The step in progress.
    std::size_t step_ = 0;
    float stepStart_ = 0;      // unscaled
    float stepGameStart_ = 0;  // game time
    bool stepSawTarget_ = false;
    int stepGone_ = 0;  // targets seen to go away (collect / shoot counts)
    std::vector<engine::Ref<engine::GameObject>> stepSeen_;

    // Buttons: when each started to be clickable.
    const engine::UIButton* readyButton_ = nullptr;
    float readySince_ = 0;
    // A button pressed again and again without going away does nothing for
    // the player: after a few presses it is left alone in this scene.
    engine::Ref<engine::UIButton> lastPressed_;
    int samePresses_ = 0;
    std::vector<engine::Ref<engine::UIButton>> ignored_;
    std::size_t loseTry_ = 0;
    float loseNext_ = 0;
    // This frame's buttons on active objects, in scene order, with whether
    // each is on top (-1: not tested yet); and the widgets back to front.
    struct SeenButton {
        engine::UIButton* button;
        int reachable;
    };
    mutable std::vector<SeenButton> seenButtons_;
    mutable bool buttonsSeen_ = false;
    mutable std::vector<engine::UIWidget*> drawOrder_;
    mutable bool drawOrderSeen_ = false;
    mutable int loseShown_ = -1;                      // the lose panel: -1 not looked yet
    mutable std::vector<engine::GameObject*> menus_;  // kept for its room

    // This frame's threats and pickups, kept for their room.
    std::vector<Threat> threats_;
    std::vector<engine::GameObject*> found_;
    struct Pickup {
        float distance;
        std::size_t found;  // its place in the search, for ties
        engine::Vector3 at;
    };
    std::vector<Pickup> pickups_;

    // Play in this scene.
    bool playStarted_ = false;
    float lastGrenade_ = -1e9f;
    engine::Ref<engine::GameObject> aimed_;
    float aimedSince_ = 0;

    // Path following and getting unstuck.
    std::vector<engine::Vector3> path_;
    std::size_t pathNext_ = 0;
    engine::Vector3 pathGoal_{0, 0, 0};
    float pathAge_ = 1e9f;
    engine::Vector3 stuckFrom_{0, 0, 0};
    float stuckCheck_ = 0;
    float unstickUntil_ = 0;
    int unstickSide_ = 1;
};

}  // namespace app
