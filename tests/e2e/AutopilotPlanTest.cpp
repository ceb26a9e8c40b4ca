/*
 * Checks how the JSON text of an autopilot plan turns into an AutopilotPlan, with no engine
 * running and no plan read from disk. Both tests go through one helper, which parses the text and
 * passes it on under a fixed file name; the result holds either the plan or an error message. The
 * first test reads one long plan and looks up where its values ended up. The second runs a table
 * of faulty plans and looks for a part of each message.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/AutopilotPlan.h"

namespace {

using app::AutopilotPlan;
using app::PlanStep;
using app::PlanUntil;

// Text that is not JSON throws from nlohmann's parse before the plan parser sees it, so a slip in
// a literal shows up as an exception, not as an error result.
engine::Result<AutopilotPlan> Parse(const std::string& text) {
    return AutopilotPlan::Parse(nlohmann::json::parse(text), "autopilot/Level9.json");
}

TEST(AutopilotPlan, AFullPlanReadsEveryKindOfStepWithItsTargetAndEnd) {
    auto plan = Parse(R"({
      "settings": {"engageRange": 20, "keepDistance": 3, "grenadeGroup": 4},
      "press": ["HideTitle"],
      "onLose": ["ResumeWhenPause"],
      "steps": [
        {"do": "goto", "component": "ItemScript", "fields": {"number": 2}, "radius": 1},
        {"do": "goto", "point": [1, 0, -3]},
        {"do": "shoot", "tag": "Target", "count": 3},
        {"do": "fight", "point": [0, 0, 40], "radius": 6, "until": "win"},
        {"do": "collect", "component": "GetProps", "until": {"seconds": 30}},
        {"do": "follow", "tag": "Truck", "distance": 5, "until": {"inactive": "Road/Goal"}},
        {"do": "press", "method": "SelectLevel", "arg": "unlocked"},
        {"do": "press", "object": "LevelUI/WinPanel/NextButton"},
        {"do": "wait", "seconds": 2, "until": {"active": "LevelUI/WinPanel"}}]})");
    ASSERT_TRUE(plan) << plan.error();
    EXPECT_EQ(plan->settings.engageRange, 20);
    EXPECT_EQ(plan->settings.keepDistance, 3);
    EXPECT_EQ(plan->settings.grenadeGroup, 4);
    EXPECT_EQ(plan->settings.pickupRadius, 8) << "unset figures keep their defaults";
    EXPECT_EQ(plan->press, std::vector<std::string>{"HideTitle"});
    EXPECT_EQ(plan->onLose, std::vector<std::string>{"ResumeWhenPause"});
    // Guards the fixed indices 0 to 8 below. They follow the order of the steps in the text, so a
    // step inserted there shifts the later checks.
    ASSERT_EQ(plan->steps.size(), 9u);

    const PlanStep& marker = plan->steps[0];
    EXPECT_EQ(marker.kind, PlanStep::Kind::Goto);
    EXPECT_EQ(marker.target.component, "ItemScript");
    EXPECT_EQ(marker.target.fields["number"], 2);
    EXPECT_FALSE(plan->steps[0].point);
    // The point is optional: step 0 chose by component and has none, so it is tested before z is
    // read.
    ASSERT_TRUE(plan->steps[1].point);
    EXPECT_EQ(plan->steps[1].point->z, -3);
    EXPECT_EQ(plan->steps[2].count, 3);
    // "win" is a bare word; the other ends are objects whose key gives the kind and whose value
    // lands in seconds or path.
    EXPECT_EQ(plan->steps[3].until.kind, PlanUntil::Kind::Win);
    EXPECT_EQ(plan->steps[4].until.kind, PlanUntil::Kind::Seconds);
    EXPECT_EQ(plan->steps[4].until.seconds, 30);
    EXPECT_EQ(plan->steps[5].until.kind, PlanUntil::Kind::Inactive);
    EXPECT_EQ(plan->steps[5].until.path, "Road/Goal");
    EXPECT_EQ(plan->steps[6].arg, "unlocked");
    EXPECT_EQ(plan->steps[7].target.path, "LevelUI/WinPanel/NextButton");
    EXPECT_EQ(plan->steps[8].until.kind, PlanUntil::Kind::Active);
}

TEST(AutopilotPlan, FaultsAreErrorsNamingTheFileTheStepAndTheKey) {
    struct Case {
        const char* text;
        const char* expected;  // a part of the message
    };
    // Steps count from 0: the row with a valid wait followed by a two-number point expects
    // steps[1], not steps[0].
    const Case cases[] = {
        {R"({"steps": [{"do": "jump"}]})", "steps[0].do: unknown step 'jump'"},
        {R"({"steps": [{"do": "goto", "objekt": "A"}]})", "steps[0].objekt: unknown key"},
        {R"({"steps": [{"do": "goto"}]})", "steps[0]: name a point, an object"},
        {R"({"steps": [{"do": "goto", "tag": "A", "object": "B"}]})",
         "name one of object, tag and component"},
        {R"({"steps": [{"do": "goto", "tag": "A", "fields": {"n": 1}}]})",
         "only a component choice has fields"},
        {R"({"steps": [{"do": "shoot"}]})", "steps[0]: name an object, a tag or a component"},
        {R"({"steps": [{"do": "press"}]})", "name either the button (object) or its bound method"},
        {R"({"steps": [{"do": "press", "method": "SelectLevel", "arg": 3}]})",
         "steps[0].arg: expected a string"},
        {R"({"steps": [{"do": "wait", "seconds": -1}]})",
         "steps[0].seconds: expected a number of at least"},
        {R"({"steps": [{"do": "fight", "until": "forever"}]})", "steps[0].until"},
        {R"({"steps": [{"do": "wait", "seconds": 1}, {"do": "goto", "point": [1, 2]}]})",
         "steps[1].point"},
        {R"({"settings": {"speed": 2}, "steps": []})", "settings.speed: unknown key"},
        {R"({"settings": {"grenadeMin": 9, "grenadeMax": 3}, "steps": []})",
         "grenadeMax: below grenadeMin"},
        {R"({"press": "HideTitle", "steps": []})", "press: expected a list"},
        {R"({"stepz": []})", "stepz: unknown key"},
        {R"({})", "steps: expected a list"},
    };
    for (const Case& c : cases) {
        auto plan = Parse(c.text);
        // An ASSERT leaves the whole test, so the first faulty plan accepted hides the rows after
        // it; the message checks below let the loop go on.
        ASSERT_FALSE(plan) << c.text;
        EXPECT_NE(plan.error().find("autopilot/Level9.json"), std::string::npos) << plan.error();
        EXPECT_NE(plan.error().find(c.expected), std::string::npos) << c.text << "\n"
                                                                    << plan.error();
    }
}

}  // namespace
