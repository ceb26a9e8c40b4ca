#pragma once
// A box carrying any mix of the objectives' damage receivers, each full when
// it starts, so that a test can tell which of them a shot reached.
#include <string>

#include "objectives/DestroyAim.h"
#include "objectives/RobberMove.h"
#include "objectives/TruckHealthFollow.h"
#include "objectives/WinDestroyBlocks.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"

namespace playertest {

enum Receiver : unsigned { kAim = 1, kBlocks = 2, kRobber = 4, kTruck = 8 };

struct Receivers {
    static constexpr int kFull = 50;

    engine::GameObject* object = nullptr;
    game::DestroyAim* aim = nullptr;
    game::WinDestroyBlocks* blocks = nullptr;
    game::RobberMove* robber = nullptr;
    game::TruckHealthFollow* truck = nullptr;

    // The receivers that lost health, as "aim", "blocks", "robber", "truck"
    // joined by '+'; empty when nothing was hurt.
    std::string Hurt() const {
        std::string out;
        auto add = [&out](bool hurt, const char* name) {
            if (!hurt) return;
            if (!out.empty()) out += '+';
            out += name;
        };
        add(aim && aim->current < game::DestroyAim::kHealth, "aim");
        add(blocks && blocks->current < kFull, "blocks");
        add(robber && robber->current < kFull, "robber");
        add(truck && truck->current < kFull, "truck");
        return out;
    }
    // The health lost by all of them together.
    int Lost() const {
        int lost = 0;
        if (aim) lost += game::DestroyAim::kHealth - aim->current;
        if (blocks) lost += kFull - blocks->current;
        if (robber) lost += kFull - robber->current;
        if (truck) lost += kFull - truck->current;
        return lost;
    }
};

// Call Start (one step) before shooting at it.
inline Receivers MakeReceivers(engine::Engine& engine, const std::string& tag, unsigned has,
                               const engine::Vector3& at, int layer = 0) {
    Receivers r;
    r.object = engine.CreateGameObject("Receivers");
    r.object->SetActive(false);
    r.object->SetTag(tag);
    r.object->SetLayer(layer);
    r.object->transform().SetPosition(at);
    r.object->AddComponent<engine::BoxCollider>();
    if (has & kAim) r.aim = r.object->AddComponent<game::DestroyAim>();
    if (has & kBlocks)
        (r.blocks = r.object->AddComponent<game::WinDestroyBlocks>())->bloodMax = Receivers::kFull;
    if (has & kRobber)
        (r.robber = r.object->AddComponent<game::RobberMove>())->bloodMax = Receivers::kFull;
    if (has & kTruck)
        (r.truck = r.object->AddComponent<game::TruckHealthFollow>())->bloodMax = Receivers::kFull;
    r.object->SetActive(true);
    return r;
}

}  // namespace playertest
