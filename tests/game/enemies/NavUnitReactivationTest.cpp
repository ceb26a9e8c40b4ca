// A unit whose object is switched off and on again must walk again and may
// be switched off again. Pooled zombies and sleeping zombies do this all
// the time. Disabled while the navigation world's unit removal keeps the
// slot of the last unit it removes (the unit is then never stepped again,
// and its next removal reads past the end of the list).
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/nav/NavUnit.h"

namespace {

TEST(NavUnitReactivationTest, DISABLED_LastUnitCanBeSwitchedOffTwice) {
    engine::Engine engine;
    engine::GameObject* walker = engine.CreateGameObject("Walker");
    engine::GetUnit(*walker);
    walker->SetActive(false);
    walker->SetActive(true);
    walker->SetActive(false);  // crashes in the unit list
    SUCCEED();
}

}  // namespace
