/*
 * Drives PlayerFire through shooting, reloading, gun switches, grenade throws and the flame, and
 * reads the outcome from its counters, the clip labels, the muzzle light, the animator and the
 * objects hit. Begin builds and activates the soldier and steps once so that Start has run;
 * FireUntil then plays a held stick. Time is counted in steps of 0.02 s, and the checks allow a
 * range where float sums may shift a shot by a step. Unless a test passes its own GunFigures,
 * every gun has the default interval, reload and clip of three.
 */
#include "player/PlayerFire.h"

#include "enemies/EnemyManagerCreater.h"
#include "game/player/DamageReceivers.h"
#include "game/player/PlayerFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace playertest {
namespace {

struct PlayerFireTest : PlayerFixture {
    Soldier s;
    // Calls FireStart once per physics step, as the stick handlers do, and
    // returns how many steps passed until `done` held (or -1 after `limit`).
    template <class F>
    int FireUntil(F done, int limit = 200) {
        // The condition is tested after the press and the step, so one that already holds on entry
        // still costs a step and returns 1.
        for (int i = 1; i <= limit; ++i) {
            s.fire->FireStart();
            Step();
            if (done()) return i;
        }
        // Callers that need the condition assert a result above 0, so running out of steps fails
        // the test at that point.
        return -1;
    }
    void Begin(std::vector<GunFigures> figures, int startWeapon = 0) {
        // A second call puts a new soldier in s but does not destroy the previous one, which stays
        // in the same engine.
        s = MakeSoldier(std::move(figures), startWeapon);
        s.object->SetActive(true);
        Step();  // Start
    }
};

TEST_F(PlayerFireTest, StartSetsUpTheSceneGunAndRestsItsPose) {
    std::vector<GunFigures> f(6);
    f[2].clip = 7;
    Begin(f, 0);
    s.guns[2]->CurrentDamage = 9;  // read before the first frame: too late
    EXPECT_EQ(CommonData::CurrentWeapon, 0);
    EXPECT_EQ(s.current->text(), "3");
    EXPECT_EQ(s.max->text(), "3");
    EXPECT_TRUE(s.guns[0]->gameObject().activeSelf());
    EXPECT_FALSE(s.guns[1]->gameObject().activeSelf());
    // The 9 written to gun 2 after Begin has no effect here, because the flame's damage was
    // already taken during start-up.
    EXPECT_EQ(s.fire->flameDamage(), 3);
    EXPECT_FALSE(s.ani->shootFlag());  // FireAniSet(3, false)
}

TEST_F(PlayerFireTest, TheFirstShotAfterAStartOrSwitchLeavesAtOnceThenOneIntervalApart) {
    Begin({});
    // No step runs between this press and the checks, so the shot has to leave inside the
    // FireStart call itself, taking the clip from 3 to 2.
    s.fire->FireStart();
    EXPECT_EQ(s.fire->bulletsLeft(), 2);
    EXPECT_EQ(s.current->text(), "2");
    EXPECT_TRUE(s.light->enabled());
    EXPECT_EQ(s.animator->GetInteger("WeaponType_int"), 1);
    EXPECT_TRUE(s.animator->GetBool("Shoot_b"));
    // 0.1 s interval in 0.02 s steps: the next shot five steps later (six
    // when the float sum falls just short).
    const int steps = FireUntil([&] { return s.fire->bulletsLeft() == 1; });
    EXPECT_GE(steps, 4);
    EXPECT_LE(steps, 6);

    // A switch fills the new clip and again shoots at once.
    s.fire->ExchangeWeapon(3, false);
    // The old gun had one round left; a count of 3 therefore belongs to the new gun's full clip.
    EXPECT_EQ(s.fire->bulletsLeft(), 3);
    s.fire->FireStart();
    EXPECT_EQ(s.fire->bulletsLeft(), 2);
}

TEST_F(PlayerFireTest, AfterAReleaseTheNextPressWaitsAFullInterval) {
    Begin({});
    s.fire->FireStart();
    s.fire->FireEnd();
    EXPECT_FALSE(s.light->enabled());
    EXPECT_FALSE(s.animator->GetBool("Shoot_b"));
    // A release costs the immediate shot that a start or a switch grants. Without this wait,
    // tapping the stick could shoot faster than holding it.
    s.fire->FireStart();
    EXPECT_EQ(s.fire->bulletsLeft(), 2) << "no shot on the first step of a new press";
    const int steps = FireUntil([&] { return s.fire->bulletsLeft() == 1; });
    EXPECT_GE(steps, 3);
}

TEST_F(PlayerFireTest, AnEmptyClipReloadsAtTheNextDueShotAndShowsTheClipOnlyWhenDone) {
    Begin({});
    ASSERT_GT(FireUntil([&] { return s.fire->bulletsLeft() == 0; }), 0);
    EXPECT_EQ(s.current->text(), "0");
    EXPECT_FALSE(s.fire->reloading()) << "the reload waits for the next due shot";
    // FireUntil keeps pressing on the empty clip, and the press at which the next shot falls due
    // starts the reload instead.
    ASSERT_GT(FireUntil([&] { return s.fire->reloading(); }), 0);
    EXPECT_TRUE(s.animator->GetBool("Reload_b"));
    // Releasing does not stop a reload; the label stays at 0 until it ends.
    s.fire->FireEnd();
    Step(20);  // 0.4 s of the 0.5 s reload
    EXPECT_TRUE(s.fire->reloading());
    EXPECT_EQ(s.current->text(), "0");
    // With these ten steps at least 0.6 s have passed since the reload began, safely beyond its
    // 0.5 s.
    Step(10);
    EXPECT_FALSE(s.fire->reloading());
    EXPECT_EQ(s.current->text(), "3");
    EXPECT_FALSE(s.animator->GetBool("Reload_b"));
}

TEST_F(PlayerFireTest, AnEmptyGiftGunFallsBackToTheAutoGunWithAReloadOfItsLength) {
    std::vector<GunFigures> f(6);
    // The order is interval, reload, clip. The two guns differ in reload, 0.3 s against 0.7 s, so
    // the checks below can tell whose length the fallback uses.
    f[1] = {0.1f, 0.3f, 2};
    f[3] = {0.1f, 0.7f, 30};
    Begin(f);
    s.fire->ExchangeWeapon(1, true);
    EXPECT_TRUE(s.fire->giftWeapon());
    EXPECT_FALSE(s.guns[0]->gameObject().activeSelf());
    ASSERT_GT(FireUntil([&] { return s.fire->bulletsLeft() == 0; }), 0);
    ASSERT_GT(FireUntil([&] { return s.fire->currentWeapon == 3; }), 0);

    EXPECT_FALSE(s.fire->giftWeapon());
    EXPECT_EQ(CommonData::CurrentWeapon, 3);
    EXPECT_FALSE(s.guns[1]->gameObject().activeSelf());
    EXPECT_TRUE(s.guns[3]->gameObject().activeSelf());
    // Unlike an ordinary reload, which keeps the label at 0, the fallback shows the auto gun's
    // full 30 at once while the reload is still running.
    EXPECT_EQ(s.current->text(), "30");
    EXPECT_EQ(s.max->text(), "30");
    EXPECT_TRUE(s.fire->reloading());
    EXPECT_FLOAT_EQ(s.fire->reloadTime(), 0.7f);
    Step(30);  // 0.6 s
    EXPECT_TRUE(s.fire->reloading());
    // 30 + 6 steps are 0.72 s, just past the auto gun's 0.7 s; the gift gun's 0.3 s would have
    // ended before the earlier check.
    Step(6);
    EXPECT_FALSE(s.fire->reloading());
}

TEST_F(PlayerFireTest, TheMuzzleLightFlickersWithinEachShotButStaysOnForTheAutoAndMiniGuns) {
    struct Case {
        int gun;
        int minShotsLit, maxShotsLit;  // shots fired while the light first stays on
    };
    // Interval 0.1 s: the short light (0.05 s) goes off before the second
    // shot, the long one (0.5 s) only after about five.
    const Case cases[] = {{0, 1, 1}, {1, 1, 1}, {3, 5, 7}, {4, 5, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gun);
        // Clips of 100 keep a reload from falling into the measured time.
        std::vector<GunFigures> f(6, GunFigures{0.1f, 0.5f, 100});
        Begin(f, c.gun);
        s.fire->FireStart();
        ASSERT_TRUE(s.light->enabled());
        ASSERT_GT(FireUntil([&] { return !s.light->enabled(); }), 0);
        // Counts every shot since the clip was full, including the first one fired before
        // FireUntil. For gun 0 the light is out after 0.05 s, before the shot at 0.1 s, so the
        // result is 1.
        const int lit = 100 - s.fire->bulletsLeft();
        EXPECT_GE(lit, c.minShotsLit);
        EXPECT_LE(lit, c.maxShotsLit);
        s.fire->FireEnd();
    }
}

TEST_F(PlayerFireTest, TheNextGunAfterTheLastIsGunZero) {
    Begin({}, 5);
    // An index of -1 asks for the next gun in order, wrapping from 5 to 0; the second call shows
    // the plain step from 0 to 1.
    s.fire->ExchangeWeapon(-1, false);
    EXPECT_EQ(s.fire->currentWeapon, 0);
    EXPECT_EQ(CommonData::CurrentWeapon, 0);
    s.fire->ExchangeWeapon(-1, false);
    EXPECT_EQ(s.fire->currentWeapon, 1);
}

TEST_F(PlayerFireTest, NothingFiresSwitchesOrThrowsOnceTheLevelHasEnded) {
    Begin({});
    // The flag goes up only after start-up, so the full clip of 3 and gun 0 are the values that
    // must survive the three calls.
    CommonData::isGameEnd = true;
    s.fire->FireStart();
    s.fire->ExchangeWeapon(2, true);
    s.fire->ThrowGrenade();
    EXPECT_EQ(s.fire->bulletsLeft(), 3);
    EXPECT_EQ(s.fire->currentWeapon, 0);
    EXPECT_FALSE(s.fire->giftWeapon());
    EXPECT_FALSE(s.fire->throwing());
}

TEST_F(PlayerFireTest, AThrowTakesOneAndAHalfSecondsAndIgnoresPressesMeanwhile) {
    Begin({});
    GameObject* grenade = engine.CreateGameObject("Grenade");
    // A live object to copy, parked out of the way (a copy of an inactive
    // live object would stay inactive).
    grenade->SetTag("Grenade");
    grenade->transform().SetPosition({0, -100, 0});
    grenade->AddComponent<BoxCollider>();
    grenade->AddComponent<Rigidbody>()->SetUseGravity(false);  // nothing moves it
    s.fire->Grenade = grenade;
    // The soldier is not rotated, so the forward axis of this spawn point is world z, and the
    // velocity check below can read z as forward.
    s.fire->spawnGrePoint = &s.object->transform();

    s.fire->ThrowGrenade();
    EXPECT_TRUE(s.fire->throwing());
    EXPECT_EQ(s.animator->GetInteger("WeaponType_int"), 10);
    Step(40);
    s.fire->ThrowGrenade();  // ignored: still the first throw's timer
    // Had the second press restarted the timer, the throw would last until 40 + 75 = 115 steps;
    // ending within 81 shows that it did not.
    Step(41);                // 1.62 s since the first press
    EXPECT_FALSE(s.fire->throwing());
    EXPECT_EQ(s.animator->GetInteger("WeaponType_int"), 1) << "the handgun's pose is back";
    // The template carries the same tag as its copies, so it has to be left out of the count.
    auto thrown = [grenade] {
        std::vector<GameObject*> found;
        GameObject::FindGameObjectsWithTag("Grenade", found);
        return std::count_if(found.begin(), found.end(),
                             [&](GameObject* o) { return o != grenade; });
    };
    EXPECT_EQ(thrown(), 1);
    // Two ordinary pushes on a body of mass 1 over one 0.02 s step: 4 units
    // per second along its forward axis and 6 upward.
    Step();
    std::vector<GameObject*> found;
    GameObject::FindGameObjectsWithTag("Grenade", found);
    for (GameObject* o : found) {
        if (o == grenade) continue;
        Rigidbody* body = o->GetComponent<Rigidbody>();
        // A push F acts on mass 1 for 0.02 s and gives F * 0.02 of speed: 4 corresponds to a force
        // of 200, and 6 to one of 300.
        EXPECT_NEAR(body->velocity().z, 4, 1e-3f);
        EXPECT_NEAR(body->velocity().y, 6, 1e-3f);
    }
    // By the end of these steps about 2.4 s have passed since the second press, longer than a
    // whole throw, so a grenade that was merely delayed would also be counted.
    Step(80);
    EXPECT_EQ(thrown(), 1) << "the second press made no grenade";
}

// The flame reaches 10 units and sees only layers 8 to 11.
struct FlameCase {
    float z;
    int layer;
    bool hit;
};

TEST_F(PlayerFireTest, TheFlameRayReachesTenUnitsOnLayersEightToEleven) {
    GameObject* flame = engine.CreateGameObject("Flame");
    // Layers 8 and 11 are the ends of the accepted range, 0 and 12 lie outside it. The z value is
    // the centre of the box, and the ray meets its near face first: for a box one unit deep, 10.6
    // puts that face at 10.1, just out of reach.
    const FlameCase cases[] = {
        {9.5f, 8, true}, {6, 11, true}, {10.6f, 9, false}, {5, 0, false}, {5, 12, false}};
    std::vector<GameObject*> boxes;
    for (const auto& c : cases) {
        GameObject* box = engine.CreateGameObject("Box");
        box->transform().SetPosition({0, 0, c.z});
        box->SetLayer(c.layer);
        box->AddComponent<BoxCollider>();
        // All boxes lie on the same line, so only the one under test may be active; a nearer one
        // would stop the ray first.
        box->SetActive(false);
        boxes.push_back(box);
    }
    Begin({}, 2);
    s.fire->FlameParticle = flame;
    flame->SetActive(false);
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        boxes[i]->SetActive(true);
        // The step comes between switching the box on and casting the ray, so that physics has run
        // with the box in place.
        Step();
        s.fire->ShootFlame();
        EXPECT_EQ(s.fire->lastFlameHit().collider != nullptr, cases[i].hit);
        boxes[i]->SetActive(false);
        Step();
    }
}

TEST_F(PlayerFireTest, AFlameShotDamagesTheNestItHits) {
    std::vector<GunFigures> f(6);
    Begin(f, 2);
    GameObject* nestObject = engine.CreateGameObject("Nest");
    nestObject->SetTag("Creater");
    nestObject->SetLayer(10);
    nestObject->transform().SetPosition({0, 0, 4});
    nestObject->AddComponent<BoxCollider>();
    auto* nest = nestObject->AddComponent<EnemyManagerCreater>();
    // The maximum is set before the nest's first step. One flame shot must then take exactly one
    // flameDamage from 20.
    nest->bloodMax = 20;
    Step();
    s.fire->ShootFlame();
    EXPECT_EQ(nest->current, 20 - s.fire->flameDamage());
}

TEST_F(PlayerFireTest, AFlameShotBurnsDestructiblesAndTrucksButNotTheRobber) {
    // The mask in has lists the receivers put on the object, and hurt names the one expected to
    // lose health.
    struct Case {
        const char* tag;
        unsigned has;
        const char* hurt;
    };
    // Tag and receivers decide together. Under the Target tag, aim takes the damage when blocks
    // are present too, and blocks take it when a robber is.
    const Case cases[] = {
        {"Target", kAim | kBlocks, "aim"}, {"Target", kBlocks | kRobber, "blocks"},
        {"Target", kRobber, ""},           {"Truck", kTruck, "truck"},
        {"Enemy", kAim | kTruck, ""},
    };
    Begin({}, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " -> " + c.hurt);
        Receivers r = MakeReceivers(engine, c.tag, c.has, {0, 0, 4}, 9);
        Step();
        s.fire->ShootFlame();
        // A hit is required first; otherwise a ray that missed would look the same as a receiver
        // that was rightly spared.
        ASSERT_NE(s.fire->lastFlameHit().collider, nullptr);
        EXPECT_EQ(r.Hurt(), c.hurt);
        EXPECT_EQ(r.Lost(), *c.hurt ? s.fire->flameDamage() : 0);
        // Each case uses the same spot at z = 4, so the old object has to be gone before the next
        // is built.
        Destroy(r.object);
        Step();
    }
}

TEST_F(PlayerFireTest, TheFlameShowsFromTheFirstShotUntilRelease) {
    Begin({}, 2);
    GameObject* flame = engine.CreateGameObject("Flame");
    flame->SetActive(false);
    s.fire->FlameParticle = flame;
    // One press does both things checked below, with no step between: it shows the flame and uses
    // a round, 3 to 2.
    s.fire->FireStart();
    EXPECT_TRUE(flame->activeSelf());
    EXPECT_EQ(s.fire->bulletsLeft(), 2);
    s.fire->FireEnd();
    EXPECT_FALSE(flame->activeSelf());
}

}  // namespace
}  // namespace playertest
