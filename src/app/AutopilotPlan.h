#pragma once
// A scene's plan for the autopilot (content/autopilot/<Scene>.json): the
// steps that lead to the scene's goal, the buttons pressed whenever they
// show, what to press on the lose panel, and the figures of its fighting.
// content/autopilot/README.md describes the file.
//
// Parsing checks every key and value: a fault is an error naming the file,
// the step and the key, so a typo never silently changes how a level is played.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Result.h"
#include "platform/math/Math.h"

namespace app {

// Which scene objects a step is about. Exactly one of path, tag and
// component is set; `fields` narrows a component choice to those whose
// registered fields have the given values.
struct PlanSelector {
    std::string path;       // from the scene root, e.g. "Markers/Marker1"
    std::string tag;        // every active object with the tag
    std::string component;  // every active object with a component of this type
    nlohmann::json fields = nlohmann::json::object();

    bool empty() const { return path.empty() && tag.empty() && component.empty(); }
};

// When a step is over, besides its own end (a goal reached, nothing left).
struct PlanUntil {
    enum class Kind { Own, Win, End, Active, Inactive, Seconds };
    Kind kind = Kind::Own;
    std::string path;   // Active / Inactive: the object watched
    float seconds = 0;  // Seconds: game seconds in the step
};

struct PlanStep {
    enum class Kind { Goto, Shoot, Fight, Collect, Follow, Press, Wait };
    Kind kind = Kind::Wait;
    int index = 0;  // place in the file, for messages

    PlanSelector target;                   // goto, shoot, collect, follow, press
    std::optional<engine::Vector3> point;  // goto / fight: a fixed point instead
    float radius = 1.5f;                   // goto: close enough; fight: how far to roam
    float distance = 4.0f;                 // follow: the distance kept
    int count = 0;                         // collect / shoot: how many (0: all there are)
    std::string method;                    // press: a bound method, when no target
    std::string arg;  // press: its argument ("unlocked": the highest unlocked level)
    bool hasArg = false;
    float seconds = 0;  // wait
    PlanUntil until;
};

struct PlanSettings {
    float engageRange = 16;     // zombies nearer than this are shot at
    float keepDistance = 4.5f;  // the soldier backs away from zombies nearer than this
    float pickupRadius = 8;     // coins and gifts this near are picked up when it is quiet
    int grenadeGroup = 3;       // zombies close together that are worth a grenade
    float grenadeMin = 4, grenadeMax = 9;  // distances a grenade is thrown at
    float grenadeCooldown = 5;              // game seconds between two grenades
    float pressDelay = 0.5f;                // seconds a button shows before it is pressed
};

struct AutopilotPlan {
    std::string scene;
    PlanSettings settings;
    // Bound methods whose buttons are pressed whenever they can be (titles, tutorial texts).
    std::vector<std::string> press = {"HideTitle", "EditLebal"};
    // Tried in order while the lose or no-coin panel shows.
    std::vector<std::string> onLose = {"ContinueWhenLose", "WatchVedioWhenLose", "ResumeWhenPause"};
    std::vector<PlanStep> steps;

    static engine::Result<AutopilotPlan> Parse(const nlohmann::json& doc,
                                               std::string_view fileName);
};

}  // namespace app
