/*
 * Keeps a line's points and registers the component. Points are stored as given and converted only
 * when GetWorldPositions is called, so a line in local space follows its transform without its
 * stored points changing. SetPosition does not grow the list, so SetPositionCount has to make room
 * first.
 */
#include "platform/render/LineRenderer.h"

#include <cassert>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Transform.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    assert(count >= 0);
    positions.resize(static_cast<std::size_t>(count), math::kZero);
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
    assert(index >= 0 && index < positionCount());
    positions[static_cast<std::size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    assert(index >= 0 && index < positionCount());
    return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::GetWorldPositions(std::vector<Vector3>& out) const {
    // Emptying the vector keeps its capacity, so a caller that passes the same one again avoids
    // fresh allocations.
    out.clear();
    for (const Vector3& p : positions)
        out.push_back(useWorldSpace ? p : transform().TransformPoint(p));
}

HOLDOUT_COMPONENT(LineRenderer) {
    t.base<Renderer>();
    t.field("positions", &LineRenderer::positions);
    t.field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.field("startWidth", &LineRenderer::startWidth);
    t.field("endWidth", &LineRenderer::endWidth);
    t.field("startColor", &LineRenderer::startColor);
    t.field("endColor", &LineRenderer::endColor);
    t.method("positionCount", &LineRenderer::positionCount);
    t.method("SetPositionCount", &LineRenderer::SetPositionCount);
    t.method("SetWidth", &LineRenderer::SetWidth);
}

}  // namespace engine
