/*
 * Plays the game unattended from JSON plans, one per scene, by feeding stick deflections and
 * clicks into InputBridge. A frame-begin hook runs Frame: a change of scene name picks the plan
 * and resets the state, then lose panels and reactive buttons are dealt with, then the current
 * step runs. The step leaves a walking goal and a priority target, which Steer blends with nearby
 * zombies and pickups into one move and one aim. What is learnt about buttons, draw order and the
 * lose panel is kept for the frame and dropped by ForgetUI after a click, since a click may change
 * what is on screen. Steps are timed on two clocks, unscaled and game time, so the choice of clock
 * matters when editing them.
 */
#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/InputBridge.h"
#include "core/CommonData.h"
#include "core/GameDataManager.h"
#include "enemies/EnemyHealth.h"
#include "menus/GameMenu.h"
#include "objectives/GiftCollider.h"
#include "platform/assets/ContentRoots.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UIWidget.h"

namespace app {

using engine::GameObject;
using engine::UIButton;
using engine::Vector3;

namespace {

// Used as a mask bit in CanSee, so colliders on other layers do not block sight.
constexpr int kWallLayer = 13;
constexpr float kEyeHeight = 1.0f;
// Unscaled seconds, because PathDirection ages the path by unscaledDeltaTime.
constexpr float kRepathSeconds = 0.5f;
constexpr float kWaypointReached = 0.7f;
constexpr float kStuckWindow = 1.0f;    // game seconds over which progress is measured
constexpr float kStuckDistance = 0.3f;  // less than this in the window is stuck
// Shorter than kStuckWindow, so a sidestep is over before progress is judged again.
constexpr float kUnstickSeconds = 0.6f;
// Unscaled seconds each way of going on is given on the lose panel: a
// rewarded video lasts a few.
constexpr float kLoseRetry = 6.0f;
// Unscaled seconds, applied to steps that have no until condition.
constexpr float kMissingTarget = 3.0f;  // a step whose objects never show is skipped after this
constexpr float kGroupRadius = 3.5f;    // zombies this close to the aimed one count as its group
constexpr float kAimSettle = 0.3f;      // aimed this long before a grenade leaves
// Presses in a row of the same button. The last of them is still sent, then FindButton passes the
// button over until the next scene.
constexpr int kUselessPresses = 3;

// Distances and directions here are taken on the ground plane, so a height difference does not
// make a target look farther away.
Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}
float FlatDistance(const Vector3& a, const Vector3& b) {
    return glm::length(Flat(b - a));
}

// An object without EnemyHealth counts as alive, which lets Select run this test on pickups and
// other targets too.
bool Alive(GameObject& o) {
    auto* h = o.GetComponent<game::EnemyHealth>();
    return !h || (!h->IsDead && h->currentHealth > 0);
}

// The stick deflection that walks (or aims) along the world direction `dir`:
// the game reads the sticks in the main camera's horizontal frame.
engine::Vector2 StickFor(Vector3 dir) {
    dir = Flat(dir);
    float len = glm::length(dir);
    // A direction this short cannot be normalised without dividing by almost zero, so the stick
    // stays centred. Otherwise the result has length 1: straight along the camera's forward gives
    // (0, 1), along its right (1, 0).
    if (len < 1e-4f) return {0, 0};
    dir /= len;
    const engine::Camera* cam = engine::Camera::main();
    const float yaw = cam ? cam->transform().eulerAngles().y : 0.0f;
    const engine::Quaternion space = engine::math::Euler(0, yaw, 0);
    const Vector3 forward = space * engine::math::kForward, right = space * engine::math::kRight;
    return {glm::dot(dir, right), glm::dot(dir, forward)};
}

// Casts a level ray at the viewer's eye height, ignoring the target's own height. The ray stops
// 0.5 short, so a wall touching the target does not hide it: a target 4 away is tested over 3.5.
// Nearer than 0.5 the length would turn negative, hence the early answer.
bool CanSee(const Vector3& from, const Vector3& to) {
    Vector3 a = from + Vector3(0, kEyeHeight, 0), b = Vector3(to.x, a.y, to.z);
    Vector3 d = b - a;
    float len = glm::length(d);
    if (len < 0.5f) return true;
    return !engine::Physics::Raycast(a, d / len, len - 0.5f, 1 << kWallLayer);
}

engine::Result<nlohmann::json> ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return engine::MakeError(file.string() + ": cannot be read");
    // With exceptions switched off, bad JSON comes back as a discarded value, which becomes an
    // error result below.
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return engine::MakeError(file.string() + ": not valid JSON");
    return doc;
}

}  // namespace

// Reads every plan up front, so a broken one fails the start instead of a later scene. Roots are
// taken in order and the first plan for a scene wins; a later duplicate is skipped before it is
// read, so its contents cannot cause an error. A root without an autopilot folder is passed over.
engine::Result<std::unique_ptr<Autopilot>> Autopilot::Create(engine::Engine& engine) {
    std::map<std::string, AutopilotPlan> plans;
    for (const auto& root : engine.content().roots()) {
        std::error_code ec;
        const auto dir = root / "autopilot";
        if (!std::filesystem::is_directory(dir, ec)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            if (entry.path().extension() != ".json") continue;
            const std::string scene = entry.path().stem().string();
            if (plans.count(scene)) continue;  // an earlier root has it
            auto doc = ReadJson(entry.path());
            if (!doc) return engine::MakeError(doc.error());
            auto plan = AutopilotPlan::Parse(*doc, "autopilot/" + entry.path().filename().string());
            if (!plan) return engine::MakeError(plan.error());
            // The file's name, without its extension, decides the scene; EnterScene looks plans up
            // by exactly that name.
            plan->scene = scene;
            plans.emplace(scene, std::move(*plan));
        }
    }
    return std::unique_ptr<Autopilot>(new Autopilot(std::move(plans)));
}

Autopilot::Autopilot(std::map<std::string, AutopilotPlan> plans) : plans_(std::move(plans)) {
    // The hook captures this, so the object must stay at one address until the destructor removes
    // the hook. The engine must already exist here.
    hook_ = engine::Engine::Get().AddHook(engine::HookPhase::FrameBegin, kHookOrder,
                                          [this] { Frame(); });
}

Autopilot::~Autopilot() {
    // The engine may be torn down first; if it still lives, a hook left behind would call into a
    // destroyed object.
    if (engine::Engine::HasInstance()) engine::Engine::Get().RemoveHook(hook_);
}

void Autopilot::EnterScene(const std::string& name) {
    scene_ = name;
    auto it = plans_.find(name);
    // Points into plans_, which is not changed after construction, so the pointer stays valid. A
    // scene without a plan gets null, and Frame then leaves the input alone.
    plan_ = it == plans_.end() ? nullptr : &it->second;
    step_ = 0;
    stepStart_ = engine::Time::unscaledTime();
    stepGameStart_ = engine::Time::time();
    stepSawTarget_ = false;
    stepGone_ = 0;
    stepSeen_.clear();
    readyButton_ = nullptr;
    lastPressed_ = nullptr;
    samePresses_ = 0;
    ignored_.clear();
    loseTry_ = 0;
    loseNext_ = 0;
    playStarted_ = false;
    // Far in the past, so the first grenade of a scene is not held back by the cooldown.
    lastGrenade_ = -1e9f;
    aimed_ = nullptr;
    path_.clear();
    // Older than any repath interval, so the first walk plans a path at once.
    pathAge_ = 1e9f;
    unstickUntil_ = 0;
    stuckCheck_ = 0;
    // Centres the sticks, or a deflection from the previous scene would carry on into this one.
    Release();
    if (plan_) engine::Log::Info("autopilot: playing ", name, " (", plan_->steps.size(), " steps)");
}

// The three answers are worked out on first use and then reused. Without this reset after a click,
// a button that has just vanished could be found again. For loseShown_, -1 means not yet known.
void Autopilot::ForgetUI() {
    buttonsSeen_ = false;
    drawOrderSeen_ = false;
    loseShown_ = -1;
}

void Autopilot::Release() {
    InputBridge::Move(0, 0);
    InputBridge::Aim(0, 0, false);
}

void Autopilot::Frame() {
    ForgetUI();
    engine::Engine& e = engine::Engine::Get();
    const std::string& name = e.activeScene().name();
    if (name != scene_) {
        // The new scene's objects have not started yet: the shared flags
        // still say what the last scene left, play or not.
        EnterScene(name);
        return;
    }
    if (!plan_) return;
    // isGameEnd can still be true from the last scene, so play counts as started once it has been
    // seen false. Won and the End condition depend on this.
    if (!game::CommonData::isGameEnd) playStarted_ = true;

    // Panels first: a player reads what pops up before anything else.
    if (HandleLose() || PressReactive()) {
        Release();
        return;
    }
    Goal goal;
    GameObject* priority = nullptr;
    RunStep(goal, priority);
    // Tested after RunStep, because button steps and win or end conditions must keep working while
    // the game is paused or over. What stops here is the moving and aiming.
    if (game::CommonData::isGameEnd || game::CommonData::isGamePause) {
        Release();
        return;
    }
    Steer(goal, priority);
}

// --- Buttons -------------------------------------------------------------

// A player can press only what is on top: a button under a panel's dimmer
// is out of reach. A point that hits nothing counts as reachable, so that a
// button the hit test cannot resolve (a flattened scale) is not given up.
// The hit test is the UI's own, run on a draw order sorted once a frame.
bool Autopilot::Reachable(const UIButton& button) const {
    const auto* face = button.gameObject().GetComponent<engine::UIWidget>();
    const engine::UIRoot* root = face ? face->root() : nullptr;
    if (!root) return true;  // not drawn by a UI: nothing can cover it
    if (!drawOrderSeen_) {
        engine::UISystem::Get().CollectDrawList(drawOrder_);
        drawOrderSeen_ = true;
    }
    // The centre alone is tested: a button whose middle is covered is out of reach even if its
    // edges show.
    const engine::Vector2 at = root->UIToScreen(face->rootRect().center());
    const engine::UIWidget* top = nullptr;
    // Walks the draw list backwards, as what is drawn last lies on top.
    for (auto it = drawOrder_.rbegin(); it != drawOrder_.rend(); ++it)
        if ((*it)->raycastTarget && (*it)->Contains(at)) {
            top = *it;
            break;
        }
    // The topmost widget may be a part of the button, such as a label over its face, so the button
    // owning that widget is compared rather than the widget itself.
    return !top || top->gameObject().GetComponentInParent<UIButton>() == &button;
}

// Finds a clickable, reachable button bound to `method`. A null `arg` accepts any binding of the
// method; otherwise the binding must carry an equal argument. The button list is collected once
// and shared by later lookups, which matters because PressReactive and HandleLose may try several
// methods in one frame.
UIButton* Autopilot::FindButton(const std::string& method, const std::string* arg) const {
    if (!buttonsSeen_) {
        // The UI's own list spares a walk over every object of the scene;
        // it holds what the walk would find: the first button of each
        // active object of the active scene.
        seenButtons_.clear();
        const engine::Scene* scene = &engine::Engine::Get().activeScene();
        for (UIButton* b : engine::UISystem::Get().buttons()) {
            const GameObject& o = b->gameObject();
            if (o.scene() == scene && o.activeInHierarchy() && o.GetComponent<UIButton>() == b)
                seenButtons_.push_back({b, -1});
        }
        buttonsSeen_ = true;
    }
    // The hit test comes last, being the costliest, and its answer is kept in `reachable` (-1
    // unknown, 0 covered, 1 reachable) for the next lookup.
    auto passes = [&](SeenButton& seen) {
        UIButton* b = seen.button;
        if (!b->isClickable()) return false;
        const bool bound = std::any_of(b->onClick.begin(), b->onClick.end(), [&](auto& binding) {
            return binding.method == method &&
                   (!arg || (binding.hasArgument && binding.argument == *arg));
        });
        if (!bound) return false;
        if (std::any_of(ignored_.begin(), ignored_.end(), [&](auto& r) { return r.get() == b; }))
            return false;
        if (seen.reachable < 0) seen.reachable = Reachable(*b) ? 1 : 0;
        return seen.reachable == 1;
    };
    // The first button in scene order that passes every test is the one;
    // the list is not in scene order, so with more than one the scene says.
    SeenButton* found = nullptr;
    bool several = false;
    // Stops at the second match, since two are enough to need the scene's order. With a single
    // match the scene walk below is spared.
    for (SeenButton& seen : seenButtons_) {
        if (!passes(seen)) continue;
        several = found != nullptr;
        if (several) break;
        found = &seen;
    }
    if (!several) return found ? found->button : nullptr;
    for (const auto& o : engine::Engine::Get().activeScene().objects()) {
        if (!o->activeInHierarchy()) continue;
        UIButton* b = o->GetComponent<UIButton>();
        if (!b) continue;
        for (SeenButton& seen : seenButtons_)
            if (seen.button == b && passes(seen)) return b;
    }
    return nullptr;
}

// Presses a button once it has been offered without a break for pressDelay unscaled seconds, and
// returns true in the frame of the click. Null or a different button restarts the wait. With a
// delay of 0.5, a button first offered at 10.0 is pressed in the first frame at or after 10.5; the
// 1e-6 absorbs float rounding.
bool Autopilot::PressWhenReady(UIButton* button) {
    const float now = engine::Time::unscaledTime();
    if (!button) {
        readyButton_ = nullptr;
        return false;
    }
    if (button != readyButton_) {
        readyButton_ = button;
        readySince_ = now;
    }
    if (now - readySince_ + 1e-6f < plan_->settings.pressDelay) return false;
    engine::Log::Info("autopilot: press ", button->gameObject().path());
    readyButton_ = nullptr;
    // Another button in between restarts the count: presses A, A, B, A give 1, 2, 1, 1.
    samePresses_ = lastPressed_.get() == button ? samePresses_ + 1 : 1;
    lastPressed_ = button;
    if (samePresses_ >= kUselessPresses) {
        engine::Log::Info("autopilot: ", button->gameObject().path(), " does nothing; leaving it");
        ignored_.emplace_back(button);
    }
    InputBridge::Click(button->gameObject());
    ForgetUI();
    return true;
}

// The order of the plan's press list is its priority: the first method with a usable button holds
// the turn. The step does not run meanwhile, but its clocks go on, so this wait counts towards the
// step's time.
bool Autopilot::PressReactive() {
    for (const std::string& m : plan_->press)
        if (UIButton* b = FindButton(m, nullptr)) {
            PressWhenReady(b);
            return true;  // waiting to press counts: hands off the sticks meanwhile
        }
    return false;
}

bool Autopilot::LosePanelShown() const {
    if (loseShown_ >= 0) return loseShown_ == 1;
    // Set before the search, so a scene without a GameMenu answers false and is not searched again
    // this frame.
    loseShown_ = 0;
    menus_.clear();
    engine::Engine::Get().activeScene().FindObjectsWith<game::GameMenu>(menus_);
    if (!menus_.empty()) {
        const auto* menu = menus_.front()->GetComponent<game::GameMenu>();
        auto shown = [](const engine::Ref<GameObject>& p) { return p && p->activeInHierarchy(); };
        loseShown_ = shown(menu->losePanel) || shown(menu->noCoinPanel) ? 1 : 0;
    }
    return loseShown_ == 1;
}

// Returns true for as long as the panel shows, even when nothing is pressed, which keeps the step
// and the sticks on hold. Once the panel is gone the next loss starts again from the first way.
bool Autopilot::HandleLose() {
    if (!LosePanelShown()) {
        loseTry_ = 0;
        return false;
    }
    const float now = engine::Time::unscaledTime();
    if (now < loseNext_ || plan_->onLose.empty()) return true;
    // Each way is given a moment to work before the next is tried.
    for (std::size_t i = 0; i < plan_->onLose.size(); ++i) {
        // Starts at the way whose turn it is and wraps round, skipping ways without a button. Of
        // three ways with loseTry_ at 1, if way 1 has no button and way 2 does, i is 1 and the
        // next turn becomes (1 + 1 + 1) % 3 = 0.
        const std::string& m = plan_->onLose[(loseTry_ + i) % plan_->onLose.size()];
        if (UIButton* b = FindButton(m, nullptr)) {
            engine::Log::Info("autopilot: lost; trying ", m);
            InputBridge::Click(b->gameObject());
            ForgetUI();
            loseTry_ = (loseTry_ + i + 1) % plan_->onLose.size();
            break;
        }
    }
    // Set whether or not a button was found, so the search is also repeated at this interval.
    loseNext_ = now + kLoseRetry;
    return true;
}

// --- Selection -----------------------------------------------------------

std::vector<GameObject*> Autopilot::Select(const PlanSelector& sel) const {
    // The first selector given wins: path, then tag, then component. The field filter applies to
    // the component form alone. An unknown component type gives an empty list, which a step treats
    // like missing objects.
    std::vector<GameObject*> out;
    if (!sel.path.empty()) {
        if (GameObject* o = GameObject::Find(sel.path)) out.push_back(o);
    } else if (!sel.tag.empty()) {
        GameObject::FindGameObjectsWithTag(sel.tag, out);
    } else if (!sel.component.empty()) {
        const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(sel.component);
        if (!type) return out;
        engine::Engine::Get().activeScene().FindObjectsWith(*type, out);
        std::erase_if(out, [&](GameObject* o) {
            engine::Component* c = o->GetComponent(*type);
            for (auto& [field, value] : sel.fields.items()) {
                const engine::FieldInfo* f = type->FindField(field);
                // Compares the field's JSON form with the plan's value for equality. A field the
                // type does not have rules the object out.
                if (!f || f->write(*c) != value) return true;
            }
            return false;
        });
    }
    // Zombies that are dying are no longer anything to go for.
    std::erase_if(out, [](GameObject* o) { return !Alive(*o); });
    return out;
}

GameObject* Autopilot::Nearest(const std::vector<GameObject*>& objs) const {
    GameObject* player = GameObject::FindWithTag("Player");
    // Without a player there is nothing to measure from, so the first object is taken.
    if (!player || objs.empty()) return objs.empty() ? nullptr : objs.front();
    const Vector3 p = player->transform().position();
    GameObject* best = nullptr;
    float bestD = 1e30f;
    for (GameObject* o : objs) {
        float d = FlatDistance(p, o->transform().position());
        // Strictly less, so of equally near objects the earlier one is kept.
        if (d < bestD) {
            bestD = d;
            best = o;
        }
    }
    return best;
}

// --- Steps ---------------------------------------------------------------

bool Autopilot::Won() const {
    // An ended game counts as won unless a lose panel is up. playStarted_ keeps a flag left by the
    // previous scene from passing as a win.
    if (!playStarted_ || !game::CommonData::isGameEnd || LosePanelShown()) return false;
    return true;
}

// Tests the plan's explicit end condition. Own answers false because RunStep then decides by the
// step's kind.
bool Autopilot::StepOver(const PlanStep& step) {
    switch (step.until.kind) {
        case PlanUntil::Kind::Own:
            return false;
        case PlanUntil::Kind::Win:
            return Won();
        case PlanUntil::Kind::End:
            return playStarted_ && game::CommonData::isGameEnd;
        case PlanUntil::Kind::Active:
            return GameObject::Find(step.until.path) != nullptr;
        case PlanUntil::Kind::Inactive:
            return GameObject::Find(step.until.path) == nullptr;
        case PlanUntil::Kind::Seconds:
            // Game time, unlike a Wait step's own seconds, which run on the unscaled clock.
            return engine::Time::time() - stepGameStart_ >= step.until.seconds;
    }
    return false;
}

void Autopilot::NextStep(const char* why) {
    engine::Log::Info("autopilot: ", scene_, " step ", step_, " over (", why, ")");
    ++step_;
    stepStart_ = engine::Time::unscaledTime();
    stepGameStart_ = engine::Time::time();
    stepSawTarget_ = false;
    stepGone_ = 0;
    stepSeen_.clear();
    readyButton_ = nullptr;
    // The old route belongs to the old goal. Until a new one is planned PathDirection heads
    // straight for the goal; a goal more than 1 away from the old one triggers planning at once.
    path_.clear();
}

std::vector<GameObject*> Autopilot::StepObjects(const PlanStep& step) {
    using K = PlanStep::Kind;
    if (step.kind == K::Press || step.kind == K::Wait || step.kind == K::Fight ||
        step.target.empty())
        return {};
    // Compares this frame's matches with those already seen. If A, B and C were seen and now B and
    // D match, stepGone_ rises by 2 and B and D are remembered. An object that merely stops
    // matching counts as gone too, and one that comes back can be counted again.
    std::vector<GameObject*> objs = Select(step.target);
    // Count those gone since the step began (shot down, picked up).
    std::erase_if(stepSeen_, [&](const engine::Ref<GameObject>& r) {
        bool gone = !r || std::find(objs.begin(), objs.end(), r.get()) == objs.end();
        if (gone) ++stepGone_;
        return gone;
    });
    for (GameObject* o : objs)
        if (std::none_of(stepSeen_.begin(), stepSeen_.end(), [&](auto& r) { return r.get() == o; }))
            stepSeen_.emplace_back(o);
    if (!objs.empty()) stepSawTarget_ = true;
    return objs;
}

bool Autopilot::PressStep(const PlanStep& step) {
    UIButton* b = nullptr;
    if (!step.target.path.empty()) {
        if (GameObject* o = GameObject::Find(step.target.path)) {
            b = o->GetComponent<UIButton>();
            // A covered or disabled button is treated as absent, which restarts the press delay.
            if (b && (!b->isClickable() || !Reachable(*b))) b = nullptr;
        }
        return PressWhenReady(b);
    }
    std::string arg = step.arg;
    // A special argument standing for the player's current level: at level 7 it becomes "7", and a
    // plan named Level7 must exist for the run to go on.
    if (arg == "unlocked") {
        arg = std::to_string(game::GameDataManager::GetLevel());
        // The autopilot's work ends where its plans do.
        if (!plans_.count("Level" + arg)) {
            engine::Log::Info("autopilot: no plan for Level", arg, "; done");
            engine::Engine::Get().RequestQuit();
            // True moves the plan past this step, so it does not request the quit again on the
            // next frame.
            return true;
        }
    }
    return PressWhenReady(FindButton(step.method, step.hasArg ? &arg : nullptr));
}

// Fills in `goal` and `priority` for Steer and leaves them as they were when the step wants
// neither. Past the last step it does nothing, while Steer still fights and picks things up. Once
// a step ends the function returns, so the next one starts a frame later.
void Autopilot::RunStep(Goal& goal, GameObject*& priority) {
    if (step_ >= plan_->steps.size()) return;
    const PlanStep& step = plan_->steps[step_];
    if (StepOver(step)) return NextStep("its condition holds");
    const float inStep = engine::Time::unscaledTime() - stepStart_;
    GameObject* player = GameObject::FindWithTag("Player");
    const Vector3 here = player ? player->transform().position() : Vector3(0);
    using K = PlanStep::Kind;

    // Done ahead of the switch so that the count of objects gone stays current while a step waits
    // on its until condition.
    const std::vector<GameObject*> objs = StepObjects(step);
    const bool ownEnd = step.until.kind == PlanUntil::Kind::Own;
    // A count of 0 means no count was asked for.
    const bool countDone = step.count > 0 && stepGone_ >= step.count;

    switch (step.kind) {
        // A fixed point takes precedence over the target. An object that was seen and is gone ends
        // the step at once, while one not seen yet is given kMissingTarget seconds.
        case K::Goto: {
            if (step.point) {
                goal = {true, *step.point};
            } else if (GameObject* o = Nearest(objs)) {
                goal = {true, o->transform().position()};
            } else if (ownEnd && (stepSawTarget_ || inStep > kMissingTarget)) {
                return NextStep(stepSawTarget_ ? "its object went away"
                                               : "its object never showed");
            }
            // With an until condition, arriving does not end the step; the goal stays set and
            // holds the player there.
            if (goal.has && ownEnd && FlatDistance(here, goal.point) <= step.radius)
                return NextStep("reached");
            break;
        }
        case K::Shoot:
        case K::Collect: {
            // Checked before looking for a target, so a count of 3 ends the step even when more
            // objects remain.
            if (countDone && ownEnd) return NextStep("count reached");
            GameObject* o = Nearest(objs);
            if (!o) {
                if (ownEnd && (stepSawTarget_ || inStep > kMissingTarget))
                    return NextStep("none left");
                break;
            }
            const Vector3 at = o->transform().position();
            if (step.kind == K::Collect) {
                goal = {true, at};
            } else {
                // Set even while walking, so the player can aim on the approach. With an
                // engageRange of 10 he walks on until the target is within 6 and no wall is
                // between them.
                priority = o;
                // Close enough to hit and in sight: stand and shoot.
                if (FlatDistance(here, at) > plan_->settings.engageRange * 0.6f ||
                    !CanSee(here, at))
                    goal = {true, at};
            }
            break;
        }
        // Has no end of its own, so an until condition has to move the plan on. The point, if
        // given, works as a leash of `radius`; the shooting comes from AimAndThrow.
        case K::Fight:
            if (step.point && FlatDistance(here, *step.point) > step.radius)
                goal = {true, *step.point};
            break;
        case K::Follow:
            // Walks only while farther away than `distance`. Like Fight, it ends through its until
            // condition.
            if (GameObject* o = Nearest(objs);
                o && FlatDistance(here, o->transform().position()) > step.distance)
                goal = {true, o->transform().position()};
            break;
        case K::Press:
            if (PressStep(step)) return NextStep("pressed");
            break;
        case K::Wait:
            if (ownEnd && inStep >= step.seconds) return NextStep("waited");
            break;
    }
}

// --- Moving and shooting -------------------------------------------------

void Autopilot::FindThreats(const Vector3& here) {
    // found_ is a scratch list shared with PickupGoal, so it must be emptied before each search.
    found_.clear();
    GameObject::FindGameObjectsWithTag("Enemy", found_);
    threats_.clear();
    for (GameObject* z : found_) {
        if (!Alive(*z)) continue;
        float d = FlatDistance(here, z->transform().position());
        if (d <= plan_->settings.engageRange) threats_.push_back({d, z});
    }
    // The nearest-first order is relied on by NearestInSight, which takes the first visible one,
    // and by Steer, which stops at the first one far enough away.
    std::sort(threats_.begin(), threats_.end(),
              [](const Threat& a, const Threat& b) { return a.distance < b.distance; });
}

bool Autopilot::InSight(const Vector3& here, Threat& t) const {
    // The ray is cast on first need and its answer kept with the threat, as several callers ask
    // about the same zombie before threats_ is rebuilt.
    if (t.inSight < 0) t.inSight = CanSee(here, t.zombie->transform().position()) ? 1 : 0;
    return t.inSight == 1;
}

Autopilot::Threat* Autopilot::NearestInSight(const Vector3& here) {
    for (Threat& t : threats_)
        if (InSight(here, t)) return &t;
    return nullptr;
}

void Autopilot::AimAndThrow(const Vector3& here, GameObject* priority) {
    const PlanSettings& s = plan_->settings;
    const float now = engine::Time::time();
    // A zombie close by comes before the step's own target.
    GameObject* aim = priority;
    // With a keepDistance of 4, a visible zombie nearer than 6 displaces the step's target.
    // Without a step target any visible threat will do. The step's own target is aimed at even
    // when a wall hides it.
    if (const Threat* nearest = NearestInSight(here);
        nearest && (!aim || nearest->distance < s.keepDistance * 1.5f))
        aim = nearest->zombie;
    if (!aim) {
        aimed_ = nullptr;
        InputBridge::Aim(0, 0, false);
        return;
    }
    const Vector3 at = aim->transform().position();
    const engine::Vector2 st = StickFor(at - here);
    InputBridge::Aim(st.x, st.y, true);
    // A change of target restarts the settling time, so a grenade is not thrown while the player
    // is still turning.
    if (aimed_.get() != aim) {
        aimed_ = aim;
        aimedSince_ = now;
    }
    // A group at throwing distance is worth a grenade, once the soldier faces it.
    const float d = FlatDistance(here, at);
    if (!aim->CompareTag("Enemy") || d < s.grenadeMin || d > s.grenadeMax ||
        now - aimedSince_ < kAimSettle || now - lastGrenade_ < s.grenadeCooldown)
        return;
    // The aimed zombie counts itself if it is in sight. With others at 2.0, 3.4 and 4.0 from it,
    // all visible, the group is 3, as 4.0 lies beyond kGroupRadius.
    int group = 0;
    for (Threat& t : threats_)
        if (FlatDistance(at, t.zombie->transform().position()) <= kGroupRadius && InSight(here, t))
            ++group;
    if (group >= s.grenadeGroup) {
        engine::Log::Info("autopilot: grenade at a group of ", group);
        InputBridge::Grenade();
        lastGrenade_ = now;
    }
}

// Gives no goal while a visible zombie is within twice keepDistance, so coins do not lure the
// player into a fight; with a keepDistance of 4 that is 8.
Autopilot::Goal Autopilot::PickupGoal(const Vector3& here) {
    const PlanSettings& s = plan_->settings;
    if (const Threat* nearest = NearestInSight(here);
        nearest && nearest->distance <= s.keepDistance * 2)
        return {};
    found_.clear();
    GameObject::FindGameObjectsWithTag("GameCoin", found_);
    engine::Engine::Get().activeScene().FindObjectsWith<game::GiftCollider>(found_);
    // The nearest one in sight; of those equally near, the first found.
    pickups_.clear();
    for (GameObject* p : found_) {
        const Vector3 at = p->transform().position();
        const float d = FlatDistance(here, at);
        // The list's size at this moment is the pickup's place in the search order, used to break
        // ties below.
        if (d < s.pickupRadius) pickups_.push_back({d, pickups_.size(), at});
    }
    // Ties by the search's order, without a stable sort's scratch buffer.
    std::sort(pickups_.begin(), pickups_.end(), [](const Pickup& a, const Pickup& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.found < b.found);
    });
    // Sight is tested in order of distance, so the rays stop at the first visible pickup.
    for (const Pickup& p : pickups_)
        if (CanSee(here, p.at)) return {true, p.at};
    return {};
}

// Returns a unit direction on the ground, or zero when there is no goal or it is within 0.4, so
// the player stands still rather than jittering around the point.
Vector3 Autopilot::PathDirection(const Vector3& here, const Goal& goal) {
    if (!goal.has || FlatDistance(here, goal.point) <= 0.4f) return Vector3(0);
    // A planned path over the navigation grids; straight at the goal without one.
    pathAge_ += engine::Time::unscaledDeltaTime();
    if (pathAge_ >= kRepathSeconds || FlatDistance(pathGoal_, goal.point) > 1.0f) {
        // Reset even if no path is found, so a failed search is not repeated each frame while the
        // goal stays put.
        pathAge_ = 0;
        pathGoal_ = goal.point;
        pathNext_ = 0;
        if (engine::NavWorld::Get().FindPath(here, goal.point, path_) != engine::PathStatus::Found)
            path_.clear();
    }
    // A loop, since several close waypoints may be passed in one frame.
    while (pathNext_ < path_.size() && FlatDistance(here, path_[pathNext_]) < kWaypointReached)
        ++pathNext_;
    const Vector3 next = pathNext_ < path_.size() ? path_[pathNext_] : goal.point;
    // The length cannot be zero here: a remaining waypoint is at least kWaypointReached away and
    // the goal more than 0.4.
    return glm::normalize(Flat(next - here));
}

// Watches progress while the player means to walk, and bends the direction sideways for a moment
// when there is too little of it.
Vector3 Autopilot::Unstick(const Vector3& here, Vector3 dir) {
    const float now = engine::Time::time();
    // Standing still on purpose is not being stuck, so the window starts afresh.
    if (glm::length(dir) <= 1e-3f) {
        stuckCheck_ = now;
        stuckFrom_ = here;
        return dir;
    }
    if (now - stuckCheck_ >= kStuckWindow) {
        // Moving 0.2 in a full window counts as stuck. A stuckCheck_ of 0 means the scene has just
        // begun and stuckFrom_ holds no position from it yet.
        if (FlatDistance(stuckFrom_, here) < kStuckDistance && stuckCheck_ > 0) {
            unstickUntil_ = now + kUnstickSeconds;
            // Switches sides each time, so if one way round fails the other is tried next.
            unstickSide_ = -unstickSide_;
            // Forces a new path on the next walk, from wherever the sidestep leads.
            pathAge_ = 1e9f;
        }
        stuckFrom_ = here;
        stuckCheck_ = now;
    }
    // Adds the perpendicular at 1.5 times the strength: heading (0, 0, 1) with side 1 becomes
    // (-1.5, 0, 1), more sideways than forward. StickFor normalises the result later.
    if (now < unstickUntil_)
        dir = glm::normalize(dir) + Vector3(-dir.z, 0, dir.x) * (1.5f * unstickSide_);
    return dir;
}

void Autopilot::Steer(const Goal& stepGoal, GameObject* priority) {
    GameObject* player = GameObject::FindWithTag("Player");
    if (!player) return Release();
    const PlanSettings& s = plan_->settings;
    const Vector3 here = player->transform().position();

    // Must come first: aiming, the pickup test and the backing away below all read threats_.
    FindThreats(here);
    AimAndThrow(here, priority);

    // Where to walk: the step's goal, or a coin or gift nearby when it is quiet.
    const Goal pickup = PickupGoal(here);
    Vector3 dir = PathDirection(here, pickup.has ? pickup : stepGoal);

    // Back away from zombies too close, harder the closer they are.
    Vector3 away(0);
    // The push grows from 0 at keepDistance to 1 at contact: with a keepDistance of 4, a zombie at
    // 3 adds 0.25 and one at 1 adds 0.75. Pushes from several zombies add up, and those behind
    // walls are left out.
    for (Threat& t : threats_) {
        if (t.distance >= s.keepDistance) break;
        if (!InSight(here, t)) continue;
        const Vector3 from = Flat(here - t.zombie->transform().position());
        if (glm::length(from) > 1e-3f)
            away += glm::normalize(from) * (s.keepDistance - t.distance) / s.keepDistance;
    }
    // The weights let retreat win up close. Walking straight at a zombie with a keepDistance of 4,
    // at distance 1 the sum is 0.6 - 0.75 * 1.6 = -0.6, so he backs off; at 3 it is 0.6 - 0.25 *
    // 1.6 = 0.2, so he still advances.
    if (glm::length(away) > 1e-3f) dir = dir * 0.6f + away * 1.6f;

    // Unstick comes after the blend, so being pinned while backing away is noticed too. StickFor
    // gives full deflection for any usable direction, so the blend sets the heading and not the
    // speed.
    const engine::Vector2 st = StickFor(Unstick(here, dir));
    InputBridge::Move(st.x, st.y);
}

}  // namespace app
