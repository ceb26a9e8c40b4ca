#pragma once
// One template of a SpawnPool and how many copies the pool makes of it up
// front. Content form: {"prefab": {"asset": "prefabs/Coin.json"}, "prewarm": 20}
// or {"prefab": {"ref": "sceneObjectId"}}.
#include "platform/assets/FieldCodec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

struct PoolPrefab {
    Ref<GameObject> prefab;  // a prefab asset's root or a scene object
    int prewarm = 0;         // copies made when the pool wakes (0 or more)
};

template <>
struct FieldCodec<PoolPrefab> {
    static Result<void> Read(const nlohmann::json& j, PoolPrefab& v, LoadContext& ctx) {
        if (!j.is_object()) return detail::TypeError("{\"prefab\", \"prewarm\"}", j);
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "prefab" && it.key() != "prewarm")
                return MakeError("unknown key '" + it.key() + "' (expected prefab, prewarm)");
        auto p = j.find("prefab");
        if (p == j.end()) return MakeError("a pool entry needs a \"prefab\"");
        if (auto r = FieldCodec<Ref<GameObject>>::Read(*p, v.prefab, ctx); !r)
            return MakeError("prefab: " + r.error());
        v.prewarm = 0;
        if (auto n = j.find("prewarm"); n != j.end()) {
            if (auto r = FieldCodec<int>::Read(*n, v.prewarm, ctx); !r)
                return MakeError("prewarm: " + r.error());
            if (v.prewarm < 0) return MakeError("prewarm: must be 0 or more");
        }
        return {};
    }
    static nlohmann::json Write(const PoolPrefab& v) {
        return {{"prefab", FieldCodec<Ref<GameObject>>::Write(v.prefab)}, {"prewarm", v.prewarm}};
    }
    static void Copy(PoolPrefab& dst, const PoolPrefab& src, CloneMap& map) {
        FieldCodec<Ref<GameObject>>::Copy(dst.prefab, src.prefab, map);
        dst.prewarm = src.prewarm;
    }
};

}  // namespace engine
