#pragma once
// A UI of a root, its orthographic camera and widgets built in code, with
// helpers to find where a widget shows on the screen.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

namespace uitest {

using namespace engine;

struct UIFixture {
    Engine engine;
    UIRoot* root = nullptr;
    Camera* uiCamera = nullptr;

    UIFixture() {
        GameObject* r = engine.CreateGameObject("UI Root");
        GameObject* c = engine.CreateGameObject("Camera", &r->transform());
        uiCamera = c->AddComponent<Camera>();
        uiCamera->orthographic = true;
        uiCamera->orthographicSize = 1;
        uiCamera->nearClipPlane = -10;
        uiCamera->farClipPlane = 10;
        uiCamera->clearFlags = CameraClear::DepthOnly;
        root = r->AddComponent<UIRoot>();
    }

    // A sprite widget of w x h UI units at a local position under `parent`.
    UISprite* Sprite(const char* name, Transform* parent, Vector2 at, float w = 200, float h = 80) {
        GameObject* o = engine.CreateGameObject(name, parent ? parent : &root->transform());
        o->transform().SetLocalPosition({at.x, at.y, 0});
        auto* s = o->AddComponent<UISprite>();
        s->width = w;
        s->height = h;
        return s;
    }

    // Where a world point shows through the UI camera, in pixels.
    Vector2 ScreenOf(const Vector3& world) const {
        Vector3 s = uiCamera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    Vector2 ScreenOf(const Component& c) const { return ScreenOf(c.transform().position()); }
};

// Trace events as they are emitted.
struct TraceLog {
    std::vector<nlohmann::ordered_json> events;
    int id =
        Trace::Get().AddObserver([this](const nlohmann::ordered_json& e) { events.push_back(e); });
    ~TraceLog() { Trace::Get().RemoveObserver(id); }
    // "ev object [text]" lines, the fields tests compare.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (auto& e : events) {
            std::string line = e["ev"].get<std::string>();
            if (e.contains("object")) line += " " + e["object"].get<std::string>();
            if (e.contains("text")) line += " " + e["text"].get<std::string>();
            out.push_back(line);
        }
        return out;
    }
};

}  // namespace uitest
