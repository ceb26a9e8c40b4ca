#pragma once
// A component with an on/off switch. Switching it off calls OnDisable and
// stops its frame and step hooks; contacts and delayed calls still reach it.
#include "platform/core/Component.h"

namespace engine {

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool enabledSelf() const override { return enabled_; }

private:
    bool enabled_ = true;
};

}  // namespace engine
