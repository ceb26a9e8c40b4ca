// Paths: the curve through the points, its even parametrisation, path
// tweens by time or speed, waypoint callbacks, facing, and the scene-set
// path component.
#include <nlohmann/json.hpp>

#include "TweenTestSupport.h"
#include "platform/assets/SceneLoader.h"
#include "platform/tween/PathCurve.h"
#include "platform/tween/TweenPath.h"

namespace tweentest {
namespace {

// The first point is where the objects start. Tests place the object there and pass only the rest
// as path points, so waypoint index i is always kRoute[i].
const std::vector<Vector3> kRoute = {{0, 0, 0}, {5, 0, 0}, {5, 1, 5}, {0, 3, 5}, {-2, 0, 0}};

TEST(PathCurveTest, PassesThroughEveryPointAtItsDistanceAlongThePath) {
    for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
        PathCurve curve;
        curve.Build(kRoute, type, 10);
        // Below any distance, so the first point at distance 0 passes the strict comparison. After
        // that each point must lie farther along than the one before.
        float previous = -1;
        for (int i = 0; i < curve.pointCount(); ++i) {
            const float d = curve.DistanceOfPoint(i);
            EXPECT_GT(d, previous);
            previous = d;
            EXPECT_VEC_NEAR(curve.PointAtDistance(d), kRoute[static_cast<std::size_t>(i)], 1e-4);
        }
        EXPECT_FLOAT_EQ(curve.DistanceOfPoint(curve.pointCount() - 1), curve.length());
    }
}

TEST(PathCurveTest, EqualDistancesAlongACurveAreEqualSteps) {
    PathCurve curve;
    curve.Build(kRoute, PathType::CatmullRom, 10);
    // The straight lines between the points are the shortest way through them, so their sum, about
    // 21.6, is a lower bound for the curve.
    float chords = 0;
    for (std::size_t i = 1; i < kRoute.size(); ++i)
        chords += math::Distance(kRoute[i - 1], kRoute[i]);
    EXPECT_GT(curve.length(), chords);  // a curve through the points is longer than the polyline
    // The steps are short enough that the straight distance between neighbours nearly equals the
    // distance along the curve. The half percent allowed below covers what a chord cuts off a
    // bend.
    const int n = 400;
    const float step = curve.length() / n;
    for (int i = 0; i < n; ++i) {
        const float moved =
            math::Distance(curve.PointAtDistance(step * i), curve.PointAtDistance(step * (i + 1)));
        EXPECT_NEAR(moved, step, step * 0.005f) << "at step " << i;
    }
}

TEST(PathCurveTest, RepeatedPointsAreHarmless) {
    // A path whose first given point is where the object already stands.
    const std::vector<Vector3> points = {{1, 0, 1}, {1, 0, 1}, {4, 0, 5}};
    PathCurve curve;
    curve.Build(points, PathType::CatmullRom, 10);
    // The doubled point adds a stretch of no length, which must neither count nor spoil the curve.
    // From (1, 0, 1) to (4, 0, 5) the sides are 3 and 4, so the length is 5 and its middle is
    // (2.5, 0, 3).
    EXPECT_NEAR(curve.length(), 5, 1e-3);
    EXPECT_VEC_NEAR(curve.PointAtDistance(2.5f), Vector3(2.5f, 0, 3), 1e-3);
}

using PathTweenTest = TweenFixture;

TEST_F(PathTweenTest, ASpeedBasedPathLastsItsLengthOverTheSpeed) {
    Transform& truck = Make("Truck", kRoute.front());
    PathCurve expected;
    // Must be built with the type and resolution the tween uses by default, or the two lengths and
    // thus the durations differ.
    expected.Build(kRoute, PathType::CatmullRom, 10);
    const float seconds = expected.length() / 5;
    int completes = 0;
    Tween tw = Tweens::Path(
        truck, {.points = {kRoute.begin() + 1, kRoute.end()}},
        {.speed = 5, .ease = Ease::Linear, .update = TweenUpdate::FixedStep, .onComplete = [&] {
             ++completes;
         }});
    EXPECT_EQ(tw.Duration(), 0);  // not known before it starts
    // The object's position at the start is part of the path, so the length, and with it the
    // duration at a given speed, is worked out only in this first step.
    Steps(1);
    EXPECT_NEAR(tw.Duration(), seconds, 1e-4);
    // The number of 0.02 s steps, rounded up since the last one may be partly used. The small
    // subtraction keeps a quotient such as 200.00005 from counting as 201.
    const int steps = static_cast<int>(std::ceil(seconds / 0.02f - 1e-4f));
    // With the step already taken this makes steps - 1, one short of the end, so the next single
    // step must bring the completion.
    Steps(steps - 2);
    EXPECT_EQ(completes, 0);
    Steps(1);
    EXPECT_EQ(completes, 1);
    EXPECT_VEC_NEAR(truck.position(), kRoute.back(), 1e-4);
}

TEST_F(PathTweenTest, WaypointCallbacksReportEachPointOnceAsItIsReached) {
    Transform& t = Make("Walker", kRoute.front());
    std::vector<int> reached;
    std::vector<Vector3> where;
    const float speed = 3;
    Tweens::Path(t,
                 {.points = {kRoute.begin() + 1, kRoute.end()},
                  .onWaypoint =
                      [&](int i) {
                          reached.push_back(i);
                          where.push_back(t.position());
                      }},
                 {.speed = speed, .ease = Ease::Linear, .update = TweenUpdate::FixedStep});
    // 400 steps are 8 s, or 24 units at speed 3. The route is a little over 21.6 units, so a
    // longer route or a lower speed needs more steps here.
    Steps(400);
    // The start is reported as point 0 although it is not among the points given.
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3, 4}));
    // Each is reported in the step that reaches it: at most one step beyond.
    for (std::size_t k = 0; k < where.size(); ++k)
        EXPECT_LE(math::Distance(where[k], kRoute[k]), speed * 0.02f + 1e-4f) << "point " << k;
}

TEST_F(PathTweenTest, LoopedPathsReachTheirPointsAgainInTheirDirection) {
    // The path is the start at the origin plus two points, hence indices 0 to 2. Restart reports
    // the start again in its second cycle; Yoyo turns round at point 2 and does not report it
    // twice.
    struct Case {
        LoopType type;
        std::vector<int> reached;
    } cases[] = {
        {LoopType::Restart, {0, 1, 2, 0, 1, 2}},
        {LoopType::Yoyo, {0, 1, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        Transform& t = Make("Looped");
        std::vector<int> reached;
        Tweens::Path(
            t,
            {.points = {{1, 0, 0}, {2, 0, 0}}, .onWaypoint = [&](int i) { reached.push_back(i); }},
            {.duration = 0.5f, .loops = 2, .loopType = c.type});
        // Two cycles of half a second take 60 frames; the rest would show any report that came
        // late or twice.
        Frames(70);
        EXPECT_EQ(reached, c.reached);
    }
}

TEST_F(PathTweenTest, PausingAtAWaypointHoldsTheObjectThereUntilPlay) {
    Transform& truck = Make("Truck", kRoute.front());
    // Has to exist before the callback captures it by reference. The callback uses it only at
    // point 2, well after the assignment.
    Tween route;
    int completes = 0;
    route = Tweens::Path(
        truck,
        {.points = {kRoute.begin() + 1, kRoute.end()},
         .onWaypoint =
             [&](int i) {
                 if (i == 2) route.Pause();
             }},
        {.speed = 5, .ease = Ease::Linear, .update = TweenUpdate::FixedStep, .onComplete = [&] {
             ++completes;
         }});
    // Six seconds at speed 5 are 30 units, more than the whole route, so without the pause the
    // tween would have ended by now.
    Steps(300);
    EXPECT_TRUE(route.IsActive());
    EXPECT_FALSE(route.IsPlaying());
    // The pause comes in the step that reaches the point, so the truck may stand up to one step, 5
    // * 0.02 = 0.1 units, past it.
    EXPECT_LE(math::Distance(truck.position(), kRoute[2]), 5 * 0.02f + 1e-4f);
    route.Play();
    Steps(300);
    EXPECT_EQ(completes, 1);
    EXPECT_VEC_NEAR(truck.position(), kRoute.back(), 1e-4);
}

TEST_F(PathTweenTest, LookAheadFacesAlongThePathAndLookAtFacesThePoint) {
    Transform& ahead = Make("Ahead");
    Transform& watcher = Make("Watcher");
    // From the origin this is 10 units along x, then 10 along z. In 2 s, or 120 frames, frame 30
    // is in the middle of the first leg and frame 90 in the middle of the second.
    const std::vector<Vector3> corner = {{10, 0, 0}, {10, 0, 10}};
    const Vector3 spot(-5, 0, 20);
    // Straight legs and a very short look-ahead keep the corner from bending the direction at the
    // two frames checked.
    Tweens::Path(ahead, {.points = corner, .type = PathType::Linear, .lookAhead = 0.01f},
                 {.duration = 2, .ease = Ease::Linear});
    Tweens::Path(watcher, {.points = corner, .lookAt = spot},
                 {.duration = 2, .ease = Ease::Linear});
    for (int frame = 1; frame <= 120; ++frame) {
        Frames(1);
        const Vector3 toSpot = math::Normalized(spot - watcher.position());
        // A dot product of 0.9999 allows about 0.8 degrees. The direction is worked out afresh
        // each frame because the watcher moves while the spot does not.
        ASSERT_GT(glm::dot(watcher.forward(), toSpot), 0.9999f) << "frame " << frame;
        if (frame == 30) EXPECT_VEC_NEAR(ahead.forward(), Vector3(1, 0, 0), 1e-4);
        if (frame == 90) EXPECT_VEC_NEAR(ahead.forward(), Vector3(0, 0, 1), 1e-4);
    }
    // At the very end there is nothing ahead: it keeps facing the way it came.
    EXPECT_VEC_NEAR(ahead.forward(), Vector3(0, 0, 1), 1e-4);
}

// The scene gives the path, its settings and its callbacks; game code plays it.
nlohmann::json BoatScene(int resolution) {
    // The resolution is spliced into the text so that one test can ask for a good value and
    // another for 0, which still loads.
    return nlohmann::json::parse(R"({"objects": [
        {"id": "listener", "name": "Listener", "components": [{"type": "TweenListener"}]},
        {"id": "boat", "name": "Boat", "position": [0, 0, 0], "components": [
            {"type": "TweenPath", "waypoints": [[2, 0, 0], [4, 0, 0]], "duration": 0.5,
             "ease": "Linear", "update": "FixedStep", "autoPlay": false, "resolution": )" +
                                 std::to_string(resolution) + R"(,
             "onComplete": {"ref": "listener", "component": "TweenListener", "method": "Done"},
             "onWaypoint": {"ref": "listener", "component": "TweenListener", "method": "Reached"}}]}]})");
}

TEST_F(PathTweenTest, ASceneSetPathPlaysWhenAskedAndCallsItsBoundMethods) {
    auto built = SceneLoader::BuildJson(engine, BoatScene(10), "boat.json");
    ASSERT_TRUE(built) << built.error();
    // The objects can be looked up by name only once the built scene has been committed to the
    // active one.
    SceneLoader::Commit(*built, engine.activeScene());
    GameObject* boat = GameObject::Find("Boat");
    auto* listener = GameObject::Find("Listener")->GetComponent<TweenListener>();
    auto* path = boat->GetComponent<TweenPath>();
    ASSERT_TRUE(boat && listener && path);

    Steps(10);
    EXPECT_EQ(boat->transform().position().x, 0);  // waits to be played
    EXPECT_TRUE(path->CallMethod("Play"));
    // Half a second is 25 steps of 0.02 s, so 24 leave it one step short.
    Steps(24);
    EXPECT_EQ(listener->completes, 0);
    Steps(1);
    EXPECT_EQ(listener->completes, 1);
    EXPECT_EQ(listener->reached, (std::vector<int>{0, 1, 2}));
    EXPECT_VEC_NEAR(boat->transform().position(), Vector3(4, 0, 0), 1e-5);
}

TEST_F(PathTweenTest, ASceneSetPathWithBadSettingsSaysWhichObject) {
    auto built = SceneLoader::BuildJson(engine, BoatScene(0), "boat.json");
    // A resolution of 0 is no load error: the scene builds, and the path is refused only when it
    // is played.
    ASSERT_TRUE(built) << built.error();
    SceneLoader::Commit(*built, engine.activeScene());
    // Made after loading, so the single line expected below can only come from Play.
    ErrorCapture errors;
    GameObject::Find("Boat")->GetComponent<TweenPath>()->Play();
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("Boat"), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find("resolution"), std::string::npos) << errors.lines[0];
}

TEST_F(PathTweenTest, ACallbackWithoutAMethodNameIsALoadError) {
    auto doc = BoatScene(10);
    // Object 1 is the boat and component 0 its path. The reference to the listener stays, only the
    // method name goes.
    doc["objects"][1]["components"][0]["onComplete"].erase("method");
    auto built = SceneLoader::BuildJson(engine, doc, "boat.json");
    ASSERT_FALSE(built);
    EXPECT_NE(built.error().find("onComplete"), std::string::npos) << built.error();
}

}  // namespace
}  // namespace tweentest
