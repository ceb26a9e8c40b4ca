/*
 * Drives coins, gifts and guide arrows through simulated steps and checks their timing, positions
 * and shared flags. Coins come from the object pool, so their tests compare pool counts and look
 * at what a reused copy keeps. Gift tests follow a chain: GiftControl lays a gift after a delay,
 * the pick-up hands over a weapon and schedules the next one, and a per-level quota ends it. The
 * gift's existence is shared through CommonData::isGiftExist, which the guide arrow also watches.
 */
#include <set>

#include "core/GameDataManager.h"
#include "game/objectives/ObjectiveFixture.h"
#include "objectives/CoinManager.h"
#include "objectives/FindTargetMove.h"
#include "objectives/GiftCollider.h"
#include "objectives/GiftControl.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerMoveControl.h"

namespace objectivetest {
namespace {

// Holds a coin template and an effect template, both inactive. Coins must be spawned through the
// pool, since the tests count spawned and despawned copies per template.
struct CoinTest : ObjectiveFixture {
    GameController* gc = nullptr;
    GameObject* coinTemplate = nullptr;
    GameObject* effectTemplate = nullptr;

    void SetUp() override {
        ObjectiveFixture::SetUp();
        gc = MakeController(1);
        coinTemplate = MakeInactive("Coin");
        coinTemplate->SetTag("GameCoin");
        // A scale other than 1 shows whether a reused coin gets the template's scale back and not
        // just a unit scale, and gives the blink test a value to see shrinking against.
        coinTemplate->transform().SetLocalScale({2, 2, 2});
        coinTemplate->AddComponent<MeshRenderer>();
        coinTemplate->AddComponent<CoinManager>();
        effectTemplate = MakeInactive("CoinEffect");
        gc->GetCoinEffect = effectTemplate;
    }
    CoinManager* Spawn() {
        GameObject* o = pool->Spawn(*coinTemplate, {0, 0, 0}, math::Identity());
        return o->GetComponent<CoinManager>();
    }
};

TEST_F(CoinTest, ACoinCollectedTwiceOrCollectedThenShrunkPaysAndReturnsOnce) {
    CoinManager* coin = Spawn();
    Step();
    // All three calls come without a step between them, so the coin itself has to remember that it
    // is already collected; a repeated return would raise the despawn count above 1.
    coin->GetByPlayer();
    coin->GetByPlayer();  // the same frame, e.g. the car's and the soldier's trigger
    coin->DestroySelf();  // a late shrink completion
    EXPECT_TRUE(coin->getNow);
    EXPECT_EQ(pool->DespawnedCount(*coinTemplate), 1);
    EXPECT_EQ(pool->SpawnedCount(*effectTemplate), 1) << "one pick-up effect, one payment";
}

TEST_F(CoinTest, AnUncollectedCoinBlinksTenTimesAndIsGoneAtAboutEightPointTwoSeconds) {
    CoinManager* coin = Spawn();
    auto* render = coin->gameObject().GetComponent<MeshRenderer>();
    int toggles = 0;
    bool wasVisible = true;
    bool visibleAtShrink = false;
    float shrinkStart = -1;
    const float start = Time::time();
    // The 9 s limit ends the loop even if the coin never goes away; the checks after it would then
    // fail.
    while (Time::time() - start < 9.0f && coin->gameObject().activeSelf()) {
        Step();
        // A toggle is counted when visibility differs from the step before. Starting visible, an
        // even count such as 10 ends visible, which is why the coin can be seen when it begins to
        // shrink.
        if (render->enabled() != wasVisible) ++toggles;
        wasVisible = render->enabled();
        // The first step with a scale below the template's 2 marks the start of the shrink. From
        // there to the return is 8.2 - 7.7 = 0.5 s.
        if (shrinkStart < 0 && coin->transform().localScale().x < 2.0f) {
            shrinkStart = Time::time() - start;
            visibleAtShrink = render->enabled();
        }
    }
    const float gone = Time::time() - start;
    EXPECT_EQ(toggles, 10);
    EXPECT_TRUE(visibleAtShrink);
    EXPECT_NEAR(shrinkStart, 7.7f, 0.05f);
    EXPECT_NEAR(gone, 8.2f, 0.05f);
    EXPECT_EQ(pool->DespawnedCount(*coinTemplate), 1);
    EXPECT_EQ(pool->SpawnedCount(*effectTemplate), 0);
}

TEST_F(CoinTest, APooledCoinComesBackAtTemplateScaleAndVisible) {
    CoinManager* coin = Spawn();
    // 8.5 s is past the 8.2 s at which an uncollected coin is returned.
    Run(8.5f);  // shrunk to zero and returned
    ASSERT_FALSE(coin->gameObject().activeSelf());
    CoinManager* again = Spawn();
    // The checks below only say something about reuse if this is the same copy, so the test stops
    // here otherwise.
    ASSERT_EQ(again, coin) << "the pool hands the same copy out again";
    EXPECT_EQ(again->transform().localScale(), Vector3(2, 2, 2));
    EXPECT_TRUE(again->gameObject().GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(again->getNow);
    EXPECT_EQ(again->glintTime, 0);
}

// ----- gifts -----

struct GiftTest : ObjectiveFixture {
    GameController* gc = nullptr;
    Soldier soldier;
    FindTargetMove* guide = nullptr;
    GameObject* giftTemplate = nullptr;

    // Builds the soldier with his guide, the gift template and an active GiftControl. The first
    // gift falls due firstTime seconds later, so tests using the default of 1 run 1.1 s. The
    // points are indexed from 0, and the first gift uses index 1.
    void MakeLevel(int level, std::vector<Vector3> points, float firstTime = 1) {
        CommonData::current_level = level;
        gc = MakeController(level);
        soldier = MakeSoldier();
        soldier.object->AddComponent<PlayerMoveControl>()->FireSet = soldier.fire;
        guide = soldier.object->AddComponent<FindTargetMove>();
        soldier.object->SetActive(true);

        // A live template, as a prefab's root is: its copies come out active.
        // Far off, so the soldier never walks into the template itself.
        giftTemplate = engine.CreateGameObject("Gift");
        giftTemplate->transform().SetPosition({0, -1000, 0});
        giftTemplate->AddComponent<BoxCollider>()->SetTrigger(true);
        giftTemplate->AddComponent<GiftCollider>();

        // The control is filled in while its object is inactive and is switched on last, so it
        // starts with its points, template and delay in place.
        GameObject* o = MakeInactive("GiftControl");
        auto* control = o->AddComponent<GiftControl>();
        control->GiftPoint = std::move(points);
        control->Gift = giftTemplate;
        control->FirstTime = firstTime;
        gc->giftCon = control;
        o->SetActive(true);
    }
    GiftControl* control() const { return gc->giftCon.get(); }
    // Gifts lying in the scene (copies of the template are active).
    std::vector<GiftCollider*> Gifts() {
        // Collects root objects only and leaves out the template, which is active too and would
        // otherwise be counted as a gift.
        std::vector<GiftCollider*> out;
        std::vector<GameObject*> roots;
        engine.activeScene().GetRootObjects(roots);
        for (GameObject* o : roots)
            if (o != giftTemplate && o->activeSelf())
                if (auto* g = o->GetComponent<GiftCollider>()) out.push_back(g);
        return out;
    }
    // The soldier walks into the gift on the real physics.
    void PickUp(GiftCollider* gift) {
        // Moves the soldier onto the gift and steps so that the trigger can fire. The collider and
        // the kinematic body are added on the first call only, so a second pick-up in the same
        // test reuses them. The gift may be gone afterwards, so its pointer must not be used
        // again.
        GameObject* body = soldier.object;
        if (!body->GetComponent<SphereCollider>()) {
            body->AddComponent<SphereCollider>();
            body->AddComponent<Rigidbody>()->SetKinematic(true);
        }
        body->transform().SetPosition(gift->transform().position());
        Step(2);
    }
};

TEST_F(GiftTest, TheFirstGiftLiesAtPointOneAndPastTheEndPointsAreRandom) {
    // With two points, index 1 is both the first gift's place and the last valid index, so the
    // next index, 2, is already past the end.
    MakeLevel(2, {{0, 0, 0}, {10, 0, 0}});
    Run(1.1f);
    auto gifts = Gifts();
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(gifts[0]->transform().position(), Vector3(10, 0, 0));
    EXPECT_EQ(gifts[0]->WeaponType, 1);
    EXPECT_TRUE(CommonData::isGiftExist);
    EXPECT_EQ(guide->Gift.get(), &gifts[0]->transform());
    EXPECT_TRUE(guide->IsCanGift);

    // Later points are past the end: drawn from {0, 1}, both in turn.
    std::set<int> drawn;
    // Each round puts the index back to the last point and clears the flag, so that GiveGift can
    // lay another gift. If both points are equally likely, 40 draws miss one of them with a chance
    // of about 2 in 2^40.
    for (int i = 0; i < 40; ++i) {
        control()->currentPoint = 1;
        CommonData::isGiftExist = false;
        control()->GiveGift();
        drawn.insert(control()->currentPoint);
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1}));
}

TEST_F(GiftTest, ThePickUpHandsTheWeaponAndLevelTwoGivesItsSecondAndLastGiftAfterForty) {
    MakeLevel(2, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    Run(1.1f);
    ASSERT_EQ(Gifts().size(), 1u);
    // The pick-up, not the laying of the gift, starts the wait for the next one: the invoke is
    // pending straight after it.
    PickUp(Gifts()[0]);
    EXPECT_FALSE(CommonData::isGiftExist);
    EXPECT_EQ(soldier.fire->currentWeapon, 1) << "the shotgun as a gift weapon";
    EXPECT_TRUE(Gifts().empty());
    EXPECT_TRUE(control()->IsInvoking("GiveGift"));

    // 39.9 s and then 0.2 s bracket the 40 s delay of level 2.
    Run(39.9f);
    EXPECT_TRUE(Gifts().empty());
    Run(0.2f);
    ASSERT_EQ(Gifts().size(), 1u);
    EXPECT_EQ(Gifts()[0]->transform().position(), Vector3(20, 0, 0));
    EXPECT_FALSE(CommonData::isCnaGiveGift) << "level 2's quota is two gifts";
    // The second gift has used up the quota, so this pick-up leaves nothing scheduled.
    PickUp(Gifts()[0]);
    EXPECT_FALSE(control()->IsInvoking("GiveGift"));
}

TEST_F(GiftTest, APausedGameWhenTheGiftIsDueEndsTheChain) {
    MakeLevel(3, {{0, 0, 0}, {10, 0, 0}});
    // The pause covers the moment at 1 s when the first gift is due. That call gives nothing and
    // schedules no other, so the 50 s after the pause, longer than level 3's delay of 40 s, stay
    // empty.
    CommonData::isGamePause = true;
    Run(1.1f);
    CommonData::isGamePause = false;
    Run(50);
    EXPECT_TRUE(Gifts().empty());
}

TEST_F(GiftTest, WithoutAGuideComponentNoGiftIsGiven) {
    MakeLevel(3, {{0, 0, 0}, {10, 0, 0}});
    // The step after Destroy lets the removal take effect before the gift falls due at 1 s.
    engine::Destroy(guide);
    Step();
    Run(1.1f);
    EXPECT_TRUE(Gifts().empty());
    EXPECT_FALSE(CommonData::isGiftExist);
}

TEST_F(GiftTest, ALaterLevelOfTheSameRunStillGivesItsGifts) {
    // What an earlier level left behind: a gift lying and the quota reached.
    CommonData::isGiftExist = true;
    // Both flags are set before MakeLevel, so starting the level has to clear them; otherwise
    // neither the first nor the second gift would come.
    CommonData::isCnaGiveGift = false;
    MakeLevel(2, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    Run(1.1f);
    ASSERT_EQ(Gifts().size(), 1u);
    PickUp(Gifts()[0]);
    Run(40.2f);
    EXPECT_EQ(Gifts().size(), 1u) << "the second gift of level 2 comes";
}

// One row of the gift table: the delay between gifts, a pair of weapon type and weapon texture for
// gifts 1 to 4, and the number of the gift that closes the quota.
struct GiftTableCase {
    int level;
    float delay;
    std::vector<std::pair<int, int>> choices;  // gifts 1, 2, 3, 4
    int lastGift;                              // 0: never cut
};

TEST_F(GiftTest, EachLevelHasItsDelayWeaponsAndQuota) {
    const GiftTableCase cases[] = {
        {1, 40, {{1, 0}, {1, 0}, {1, 0}, {1, 0}}, 1}, {2, 40, {{1, 0}, {1, 0}, {1, 0}, {1, 0}}, 2},
        {3, 40, {{1, 0}, {4, 2}, {4, 2}, {4, 2}}, 2}, {4, 50, {{4, 2}, {4, 2}, {4, 2}, {4, 2}}, 2},
        {5, 40, {{4, 2}, {2, 1}, {2, 1}, {2, 1}}, 3}, {6, 30, {{2, 1}, {2, 1}, {2, 1}, {2, 1}}, 3},
        {7, 40, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 0}, {8, 20, {{1, 0}, {1, 0}, {2, 1}, {2, 1}}, 3},
        {0, 40, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 0},
    };
    // The object is not activated; the methods are called directly, with level and currentPoint
    // set by hand.
    GameObject* o = MakeInactive("Table");
    auto* g = o->AddComponent<GiftControl>();
    for (const auto& c : cases) {
        g->level = c.level;
        g->weaponType = 0;
        g->weaponTexture = 0;
        EXPECT_EQ(g->GetSecondGiftTime(), c.delay) << "level " << c.level;
        for (int n = 1; n <= 4; ++n) {
            // The flag is raised again for each gift, because SetGiftCanGive is expected to clear
            // it at exactly the last number. In level 2 it is false for gift 2 but true for gift
            // 3; a lastGift of 0 matches no gift, so the flag stays true.
            CommonData::isCnaGiveGift = true;
            g->currentPoint = n;
            g->SetGiftCanGive();
            const auto [type, texture] = c.choices[static_cast<size_t>(n - 1)];
            EXPECT_EQ(g->weaponType, type) << "level " << c.level << " gift " << n;
            EXPECT_EQ(g->weaponTexture, texture) << "level " << c.level << " gift " << n;
            EXPECT_EQ(CommonData::isCnaGiveGift, n != c.lastGift)
                << "level " << c.level << " gift " << n;
        }
    }
}

// ----- guide arrows -----

struct ArrowTest : ObjectiveFixture {
    // The soldier and the target are created without a position of their own, so the vector given
    // to Place serves as the target's offset from the soldier.
    FindTargetMove* guide = nullptr;
    GameObject* target = nullptr;
    Transform* arrow = nullptr;

    void SetUp() override {
        ObjectiveFixture::SetUp();
        GameObject* soldier = engine.CreateGameObject("Soldier");
        soldier->SetTag("Player");
        guide = soldier->AddComponent<FindTargetMove>();
        target = engine.CreateGameObject("Target");
        GameObject* screen = engine.CreateGameObject("Screen");
        arrow = &engine.CreateGameObject("Arrow", &screen->transform())->transform();
        guide->TargetGuide = arrow;
        guide->ExchangeTarget(&target->transform());
    }
    void Place(const Vector3& at) {
        target->transform().SetPosition(at);
        Step(3);  // past the 0.05 s gate
    }
};

TEST_F(ArrowTest, TheArrowShowsOnlyBeyondSixteenUnits) {
    // The default setVec is a little short of unit length, so nothing lies
    // exactly along it (theta never reaches 0); a unit one shows the
    // straight cases exactly.
    guide->setVec = {0, 0, 1};
    const Vector3 along = guide->setVec;
    // The limit is exclusive: at exactly 16 units the arrow is still hidden, at 16.1 it shows.
    Place(along * 16.0f);
    EXPECT_FALSE(arrow->gameObject().activeSelf());
    Place(along * 16.1f);
    EXPECT_TRUE(arrow->gameObject().activeSelf());
    EXPECT_NEAR(arrow->localPosition().x, 0, 1e-3);
    EXPECT_NEAR(arrow->localPosition().y, 150, 1e-3);
    EXPECT_NEAR(arrow->eulerAngles().z, 0, 1e-3);
    // Directly behind, the arrow moves to the middle of the bottom edge, 150 below the centre.
    Place(-along * 20.0f);
    EXPECT_NEAR(arrow->localPosition().x, 0, 1e-3);
    EXPECT_NEAR(arrow->localPosition().y, -150, 1e-3);
    Place(along * 10.0f);
    EXPECT_FALSE(arrow->gameObject().activeSelf()) << "hidden again once close";

    // With the default setVec the same direction is 0.77 degrees off.
    guide->setVec = {0.766f, 0, 0.6427f};
    // A unit vector along setVec has a dot product with it equal to setVec's length, about
    // 0.99991, whose arc cosine is 0.77 degrees. On the top edge that gives 150 * tan(0.77), about
    // 2.02 sideways; the side is not fixed, so only the size is checked.
    Place(glm::normalize(guide->setVec) * 20.0f);
    EXPECT_NEAR(guide->result.y, 150, 1e-3);
    EXPECT_NEAR(std::abs(guide->result.x), 150 * std::tan(glm::radians(0.77f)), 0.02);
}

TEST_F(ArrowTest, FortyFiveDegreesOnTheRectangleSitsOnTheTopEdgeMirroredBySide) {
    // setVec turned 45 degrees either way about the vertical.
    for (float turn : {45.0f, -45.0f}) {
        const Vector3 dir = math::AngleAxis(turn, math::kUp) * glm::normalize(guide->setVec);
        Place(dir * 30.0f);
        // The sign of the vertical part of the cross product tells on which side of setVec the
        // direction lies; a positive value must put the arrow at a negative x.
        const float side = glm::cross(dir, guide->setVec).y;
        // With half sizes of 200 and 150 the corner lies at atan(200 / 150), about 53 degrees, so
        // 45 degrees still meets the top edge, at 150 * tan(45) = 150. The tolerance leaves room
        // for setVec not being quite of unit length.
        EXPECT_NEAR(std::abs(arrow->localPosition().x), 150, 0.05) << turn;
        EXPECT_NEAR(arrow->localPosition().y, 150, 0.05) << turn;
        EXPECT_EQ(arrow->localPosition().x<0, side> 0) << "mirrored to the left side";
    }
    // The ellipse of the same shape puts it on the curve instead.
    guide->type = BeaconMoveType::Rllipse;
    // A point on the ellipse satisfies x^2 / 200^2 + y^2 / 150^2 = 1, whatever its angle.
    const Vector3 p = guide->ShapePoint(45, -1);
    EXPECT_NEAR(p.x * p.x / (200 * 200) + p.y * p.y / (150 * 150), 1, 1e-4);
}

TEST_F(ArrowTest, TheGiftArrowSwitchesItselfOffOnceNoGiftExists) {
    GameObject* gift = engine.CreateGameObject("Gift");
    // 30 units is beyond the 16 unit limit, so the arrow has a reason to show.
    gift->transform().SetPosition({0, 0, 30});
    Transform* giftArrow = &engine.CreateGameObject("GiftArrow")->transform();
    guide->GiftGuide = giftArrow;
    CommonData::isGiftExist = true;
    guide->ExchangeGift(&gift->transform());
    Step(3);
    EXPECT_TRUE(giftArrow->gameObject().activeSelf());
    // Only the shared flag changes and the gift object still exists, so the guide has to drop its
    // reference because of the flag.
    CommonData::isGiftExist = false;
    Step(3);
    EXPECT_FALSE(guide->IsCanGift);
    EXPECT_FALSE(guide->Gift);
    EXPECT_FALSE(giftArrow->gameObject().activeSelf());
}

}  // namespace
}  // namespace objectivetest
