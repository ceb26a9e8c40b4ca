/*
 * Checks which animator parameters PlayerAnimator writes for firing, walking, weapon poses,
 * throws, death and victory, and when it holds back a repeated write. The fixture steps once so
 * that start-up has run before a test begins. Tests call the component directly, choose the weapon
 * through the shared CommonData::CurrentWeapon, and read or overwrite parameters on the same
 * animator. The first argument of FireAniSet selects shooting (1), reloading (2) or rest (3).
 */
#include "player/PlayerAnimator.h"

#include "game/player/PlayerFixture.h"

namespace playertest {
namespace {

// Counts parameter writes by watching the values between calls: a second
// write of the same value cannot be seen, so the tests change a value by
// hand and check that the animator does not write it back.
struct PlayerAnimatorTest : PlayerFixture {
    Soldier s;
    void SetUp() override {
        PlayerFixture::SetUp();
        // Passing false leaves out the guns, so s.fire, the labels and the light stay null; tests
        // here may use only s.ani and s.animator.
        s = MakeSoldier({}, 0, false);
        s.object->SetActive(true);
        Step();  // Start: Shoot starts true
    }
    Animator& a() { return *s.animator; }
};

TEST_F(PlayerAnimatorTest, ShootStartsTrueSoFireBeforeAnyRestWritesNothing) {
    s.ani->FireAni(true);
    EXPECT_FALSE(a().GetBool("Shoot_b"));
    // The rest pose ends the initial shooting state, so the next FireAni(true) is a change and
    // gets written.
    s.ani->FireAniSet(3, false);
    s.ani->FireAni(true);
    EXPECT_TRUE(a().GetBool("Shoot_b"));
}

TEST_F(PlayerAnimatorTest, HoldingFireWritesOnceAndReleasingWritesOnce) {
    s.ani->FireAniSet(3, false);
    s.ani->FireAni(true);
    a().SetBool("Shoot_b", false);  // a second write would set it again
    s.ani->FireAni(true);
    EXPECT_FALSE(a().GetBool("Shoot_b"));
    s.ani->FireAni(false);
    // The mirror of the step above: if a repeated release wrote again, this hand-set true would
    // turn false.
    a().SetBool("Shoot_b", true);
    s.ani->FireAni(false);
    EXPECT_TRUE(a().GetBool("Shoot_b"));
}

TEST_F(PlayerAnimatorTest, FiringWhileWalkingSlowsTheWalkOnce) {
    s.ani->FireAniSet(3, false);
    s.ani->SetPlayerAni(true);
    EXPECT_EQ(a().GetInteger("MoveType"), 2);
    EXPECT_TRUE(a().GetBool("Static_b"));
    s.ani->FireAni(true);
    EXPECT_FLOAT_EQ(a().GetFloat("Speed_f"), 0.3f);
    EXPECT_TRUE(s.ani->slowWalkFlag());
    s.ani->SetPlayerAni(false);
    EXPECT_EQ(a().GetInteger("MoveType"), 0);
    EXPECT_FALSE(s.ani->slowWalkFlag());
    EXPECT_FLOAT_EQ(a().GetFloat("Speed_f"), 0.3f) << "nothing writes it back";
}

TEST_F(PlayerAnimatorTest, EachWeaponHasItsPose) {
    struct Case {
        int weapon, pose;
        bool fullAuto, reloadWritten;
    };
    // Weapons 1 and 2 share pose 4, only weapon 3 sets FullAuto_b, and weapon 4 leaves Reload_b
    // false during a reload.
    for (const Case c : {Case{0, 1, false, true}, Case{1, 4, false, true}, Case{2, 4, false, true},
                         Case{3, 7, true, true}, Case{4, 9, false, false}}) {
        SCOPED_TRACE(c.weapon);
        // Rebinding between weapons keeps values written for one, such as FullAuto_b of weapon 3,
        // from deciding the checks of the next.
        a().Rebind();
        CommonData::CurrentWeapon = c.weapon;
        s.ani->FireAniSet(1, true);
        EXPECT_EQ(a().GetInteger("WeaponType_int"), c.pose);
        EXPECT_TRUE(a().GetBool("Shoot_b"));
        EXPECT_EQ(a().GetBool("FullAuto_b"), c.fullAuto);
        s.ani->FireAniSet(2, false);
        EXPECT_EQ(a().GetBool("Reload_b"), c.reloadWritten);
        s.ani->FireAniSet(3, false);
        EXPECT_FALSE(a().GetBool("Shoot_b"));
        EXPECT_FALSE(a().GetBool("Reload_b"));
    }
}

TEST_F(PlayerAnimatorTest, TheVehicleWeaponChangesNoParameter) {
    CommonData::CurrentWeapon = 5;
    // 42 matches no pose used in these tests, so any write to the parameter would show.
    a().SetInteger("WeaponType_int", 42);
    s.ani->FireAniSet(1, true);
    s.ani->FireAniSet(2, false);
    EXPECT_EQ(a().GetInteger("WeaponType_int"), 42);
    EXPECT_FALSE(a().GetBool("Shoot_b"));
    EXPECT_FALSE(a().GetBool("Reload_b"));
    EXPECT_FALSE(s.ani->shootFlag());
}

TEST_F(PlayerAnimatorTest, AThrowRestoresThePoseInForceWhenItEnds) {
    CommonData::CurrentWeapon = 3;
    s.ani->FireAniSet(1, true);
    s.ani->ThrowGrenade(true);
    EXPECT_EQ(a().GetInteger("WeaponType_int"), 10);
    s.ani->ThrowGrenade(false);
    EXPECT_EQ(a().GetInteger("WeaponType_int"), 7);
    EXPECT_TRUE(a().GetBool("Shoot_b"));

    // The second throw starts from rest. Shoot_b must stay false afterwards, which shows that the
    // end of a throw restores the earlier state and does not simply start the shooting pose.
    s.ani->FireAniSet(3, false);
    s.ani->ThrowGrenade(true);
    s.ani->ThrowGrenade(false);
    EXPECT_EQ(a().GetInteger("WeaponType_int"), 7);
    EXPECT_FALSE(a().GetBool("Shoot_b"));
}

TEST_F(PlayerAnimatorTest, DeathRevivalAndVictoryWriteTheirTypes) {
    s.ani->PlayerDead();
    EXPECT_TRUE(a().GetBool("Death_b"));
    EXPECT_EQ(a().GetInteger("DeathType_int"), 1);
    s.ani->PlayerRevival();
    EXPECT_FALSE(a().GetBool("Death_b"));
    EXPECT_EQ(a().GetInteger("DeathType_int"), 3);
    // Victory writes two parameters: its own death type and a weapon pose of 20.
    s.ani->GameWin();
    EXPECT_EQ(a().GetInteger("DeathType_int"), 4);
    EXPECT_EQ(a().GetInteger("WeaponType_int"), 20);
    s.ani->Jump(true);
    EXPECT_TRUE(a().GetBool("Jump_b"));
}

}  // namespace
}  // namespace playertest
