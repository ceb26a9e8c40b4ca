/*
 * Runs a zombie's perception, attack and animation together while the test moves the player and
 * other targets by hand. EnemyAI on the wide sphere enables the attack behaviour when the player
 * comes near and the return behaviour when the player is lost. The attack starts a clip through
 * EnemyAnimator, and the damage falls later, when the clip's AttackTarget event fires.
 * CommonData's static flags decide whether the player, a vehicle or the aeroplane takes the blow,
 * so each test sets them before anything comes within reach.
 */
#include "enemies/EnemyAI.h"

#include "EnemyTestScene.h"
#include "enemies/EnemyAIAttack.h"
#include "enemies/EnemyAIReturn.h"
#include "enemies/EnemyAnimator.h"
#include "objectives/LevelFourCarMove.h"
#include "objectives/TruckHealthFollow.h"
#include "objectives/WinSaveAirplane.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "player/PlayerHealth.h"

using namespace engine;
using game::CommonData;

namespace {

// The parameters the zombie code writes, and one attack clip whose blow
// lands 0.3 s into its 0.4 s.
std::shared_ptr<AnimatorController> ZombieController() {
    // Attack1 can start from any state on its trigger and returns to Idle when its 0.4 s are over.
    // That is shorter than the 0.5 s between attacks, so one clip is done before the next begins.
    auto doc = nlohmann::json::parse(R"({
      "parameters": [
        {"name": "Climb", "type": "bool"}, {"name": "WalkType_Int", "type": "int"},
        {"name": "Attack", "type": "trigger"}, {"name": "AttackType_Int", "type": "int"},
        {"name": "Eating", "type": "bool"}],
      "defaultState": "Idle",
      "states": [
        {"name": "Idle", "length": 1, "loop": true},
        {"name": "Attack1", "length": 0.4, "events": [{"time": 0.3, "method": "AttackTarget"}]}],
      "transitions": [
        {"from": "any", "to": "Attack1", "conditions": [{"param": "Attack"}]},
        {"from": "Attack1", "to": "Idle", "exitTime": 1}]})");
    auto controller = AnimatorController::FromJson(doc, "Zombie");
    EXPECT_TRUE(controller);
    // A rejected document fails the test through the check above and leaves the animator with a
    // null controller, instead of dereferencing an error.
    return controller ? *controller : nullptr;
}

struct EnemyAITest : enemytest::EnemyScene {
    GameObject* zombie = nullptr;
    Animator* animator = nullptr;
    game::EnemyAnimator* zombieAnim = nullptr;
    game::EnemyAI* ai = nullptr;
    game::EnemyAIAttack* attack = nullptr;
    game::EnemyAIReturn* goHome = nullptr;
    game::PlayerHealth* playerHealth = nullptr;

    // Adds a trigger sphere on a child of the zombie, so it moves with the zombie. The zombie has
    // to exist before this is called.
    GameObject* Volume(const char* name, float radius) {
        GameObject* v = engine.CreateGameObject(name, &zombie->transform());
        auto* sphere = v->AddComponent<SphereCollider>();
        sphere->SetTrigger(true);
        sphere->SetRadius(radius);
        return v;
    }

    void SetUp() override {
        EnemyScene::SetUp();
        playerHealth = player->AddComponent<game::PlayerHealth>();
        zombie = MakeZombie({0, 0, 0});
        animator = zombie->AddComponent<Animator>();
        animator->controller = ZombieController();
        auto* move = zombie->GetComponent<game::ZombieMove>();
        attack = Volume("Attack", 1.6f)->AddComponent<game::EnemyAIAttack>();
        goHome = zombie->AddComponent<game::EnemyAIReturn>();
        goHome->returnMove = move;
        zombieAnim = zombie->AddComponent<game::EnemyAnimator>();
        zombieAnim->EnemyAni = animator;
        zombieAnim->moveSet = move;
        zombieAnim->attackSet = attack;
        // The reference runs both ways: the attack asks the animator to play, and the animator
        // passes the clip's event back to the attack.
        attack->anim = zombieAnim;
        // Its references in place before it is enabled, as a scene sets them.
        GameObject* perception = Volume("Perception", 8);
        perception->SetActive(false);
        ai = perception->AddComponent<game::EnemyAI>();
        ai->behaviourOnSpotted = attack;
        ai->behaviourOnLostTrack = goHome;
        ai->MoveSet = move;
        perception->SetActive(true);
        engine.Tick(0.02);
        // Written after the first tick, so that nothing done at Start can replace it. The blows
        // below are counted down from this 100.
        playerHealth->currentHealth = 100;
    }

    void PlayerTo(const Vector3& p) {
        player->transform().SetPosition(p);
        engine.Tick(0.02);
    }
    // Walks in as a player does: noticed first, then within reach.
    void PlayerWithinReach() {
        // 5 is inside the perception radius of 8 but beyond the attack radius of 1.6; 1.3 is
        // inside both.
        PlayerTo({0, 0, 5});
        PlayerTo({0, 0, 1.3f});
    }
};

TEST_F(EnemyAITest, PerceptionSwitchesBetweenChasingAndUnaware) {
    EXPECT_TRUE(goHome->enabled());
    EXPECT_FALSE(attack->enabled());
    PlayerTo({0, 0, 5});  // perception, not attack
    EXPECT_TRUE(attack->enabled());
    EXPECT_FALSE(goHome->enabled());
    PlayerTo({0, 0, 50});
    EXPECT_TRUE(goHome->enabled());
    EXPECT_FALSE(attack->enabled());
    EXPECT_TRUE(zombie->GetComponent<game::ZombieMove>()->target);  // heading home
}

TEST_F(EnemyAITest, WalkAndAttackParametersFollowTheTypes) {
    struct Case {
        int walkType, walkParam, attackType, attackParam;
    };
    // A walk type of 5 ends up as 3, and an attack type of 0 gives 2, the same as type 2 does. The
    // field's value is thus not simply passed on.
    for (Case c : {Case{1, 1, 1, 1}, Case{2, 2, 0, 2}, Case{5, 3, 2, 2}}) {
        zombieAnim->walkType = c.walkType;
        zombieAnim->attackType = c.attackType;
        zombieAnim->Walk();
        zombieAnim->Attack();
        EXPECT_EQ(animator->GetInteger("WalkType_Int"), c.walkParam) << c.walkType;
        EXPECT_EQ(animator->GetInteger("AttackType_Int"), c.attackParam) << c.attackType;
    }
}

TEST_F(EnemyAITest, OneBlowPerAttackAnimationWhileThePlayerIsInRange) {
    StartLevel();
    PlayerWithinReach();  // the first attack starts at once, then every 0.5 s
    // Attacks start at 0, 0.5 and 1.0 s and their blows land 0.3 s later, at 0.3, 0.8 and 1.3 s.
    // The checks at 0.4, 0.9 and 1.4 s each find one more blow of 5.
    Run(0.4);
    EXPECT_EQ(playerHealth->currentHealth, 95);
    Run(0.5);
    EXPECT_EQ(playerHealth->currentHealth, 90);
    Run(0.5);
    EXPECT_EQ(playerHealth->currentHealth, 85);

    // Out of range just after an attack started: its blow lands on nothing.
    Run(0.5 - 0.36);
    PlayerTo({0, 0, 5});
    Run(1.5);
    EXPECT_EQ(playerHealth->currentHealth, 85);
}

TEST_F(EnemyAITest, AfterTheEndNoAttackStartsAndTheZombieEatsOnce) {
    StartLevel();
    PlayerWithinReach();
    Run(0.1);  // an attack has started; its blow is due at 0.3 s
    // Set between the start of the clip and its blow, so it is the blow itself that meets the
    // flag. It does no damage and cancels the repeating attack, and as the player is still alive,
    // no eating starts.
    CommonData::isGameEnd = true;
    Run(0.4);
    EXPECT_EQ(playerHealth->currentHealth, 100);
    EXPECT_FALSE(attack->IsInvoking("AttackTarget")) << "a blow after the end stops the attacks";
    EXPECT_FALSE(animator->GetBool("Eating"));

    // A zombie still attacking when the player lies dead starts eating.
    playerHealth->currentHealth = 0;
    // Called by hand because the repeating call has been cancelled. The game has ended as before;
    // what differs now is the player's health of 0.
    attack->AttackTarget();
    EXPECT_TRUE(animator->GetBool("Eating"));
}

TEST_F(EnemyAITest, OnAnAeroplaneLevelThePlayerIsNotBitten) {
    CommonData::isTarget = true;
    StartLevel();
    PlayerWithinReach();
    // Enough time for three blows, at 0.3, 0.8 and 1.3 s, in the same position where the player is
    // otherwise bitten.
    Run(1.5);
    EXPECT_EQ(playerHealth->currentHealth, 100);
    EXPECT_FALSE(attack->IsInvoking("AttackTarget"));
}

// The escort's vehicle and the aeroplane take the blows on their levels, each
// through its own health; a vehicle's blows start a further attack too.
TEST_F(EnemyAITest, TruckAndAeroplaneTakeTheBlowsOnTheirLevels) {
    enum class Kind { Truck, LevelFourCar, Aeroplane };
    for (Kind kind : {Kind::Truck, Kind::LevelFourCar, Kind::Aeroplane}) {
        SCOPED_TRACE(static_cast<int>(kind));
        GameObject* target = engine.CreateGameObject("Target");
        target->SetTag(kind == Kind::Aeroplane ? "AirPlane" : "Truck");
        target->transform().SetPosition({0, 0, 20});
        // Kinematic, so it neither falls nor gets pushed and stays where SetPosition puts it.
        target->AddComponent<Rigidbody>()->SetKinematic(true);
        target->AddComponent<BoxCollider>();
        // Points at the health inside whichever component this pass adds, so the checks below are
        // the same for all three kinds. It is valid until the target is destroyed.
        int* current = nullptr;
        if (kind == Kind::Truck) {
            auto* truck = target->AddComponent<game::TruckHealthFollow>();
            truck->bloodMax = 100;
            current = &truck->current;
        } else if (kind == Kind::LevelFourCar) {
            auto* car = target->AddComponent<game::LevelFourCarMove>();
            car->bloodMax = 100;
            current = &car->current;
        } else {
            auto* plane = target->AddComponent<game::WinSaveAirplane>();
            plane->bloodMax = 100;
            current = &plane->current;
        }
        StartLevel();
        // All three values are written on every pass, because the statics still hold those of the
        // previous kind. Both vehicles need isInTruck, and level 4 tells the car from the truck.
        CommonData::isTarget = kind == Kind::Aeroplane;
        CommonData::isInTruck = kind != Kind::Aeroplane;
        CommonData::current_level = kind == Kind::LevelFourCar ? 4 : 2;
        engine.Tick(0.02);  // its Start fills its health
        ASSERT_EQ(*current, 100);

        PlayerWithinReach();  // the player alone is no target on these levels
        Run(1.0);
        EXPECT_EQ(*current, 100);
        EXPECT_EQ(playerHealth->currentHealth, 100);

        target->transform().SetPosition({0, 0, 1.2f});
        Run(1.5);
        EXPECT_LT(*current, 100);
        // How many blows fit in depends on when the contact is noticed, so the check asks for a
        // whole number of 5-point blows and not for a fixed total.
        EXPECT_EQ((100 - *current) % 5, 0);
        EXPECT_EQ(playerHealth->currentHealth, 100);

        target->transform().SetPosition({0, 0, 20});
        // Gives a blow already under way, at most 0.3 s off, time to land before the baseline is
        // taken.
        Run(0.5);
        const int after = *current;
        Run(1.5);
        EXPECT_EQ(*current, after) << "out of range";

        // With the player out of perception, the next pass begins with a zombie that has noticed
        // nobody. The tick then runs with the old target destroyed, before another is made.
        PlayerTo({0, 0, 50});
        Destroy(target);
        engine.Tick(0.02);
    }
}

}  // namespace
