/*
 * Turns materials into JSON and back. A material field goes through the FieldCodec, which either
 * asks Resources for a shared asset or hands an inline object to Material::FromJson. The loader
 * registered at the bottom feeds material files to that same FromJson, so both forms accept the
 * same keys.
 */
#include "platform/render/Material.h"

#include <fstream>

#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"

namespace engine {

Result<std::shared_ptr<Material>> Material::FromJson(const nlohmann::json& j,
                                                     Resources& resources) {
    if (!j.is_object()) return detail::TypeError("a material {\"color\", \"texture\"}", j);
    auto m = std::make_shared<Material>();
    // The field codecs want a LoadContext, though only its resources are of use here. Deferred
    // work is dropped, so a codec called below must finish inside Read.
    struct NoLoader final : LoadContext {
        explicit NoLoader(Resources& r) : res(r) {}
        void Defer(std::function<Result<void>()>) override {}
        GameObject* FindObject(std::string_view) override { return nullptr; }
        Result<GameObject*> LoadPrefab(std::string_view) override {
            return MakeError("no prefabs in a material");
        }
        Resources& resources() override { return res; }
        Resources& res;
    } ctx(resources);
    for (auto& [key, value] : j.items()) {
        Result<void> r;
        if (key == "color") {
            r = FieldCodec<Color>::Read(value, m->color_, ctx);
        } else if (key == "texture") {
            r = FieldCodec<std::shared_ptr<Texture>>::Read(value, m->mainTexture_, ctx);
        } else if (key == "mode") {
            r = FieldCodec<BlendMode>::Read(value, m->mode, ctx);
        } else {
            return MakeError("unknown material key '" + key + "'");
        }
        // The key goes in front of the error, and the half-read material is dropped with it.
        if (!r) return MakeError(key + ": " + r.error());
    }
    return m;
}

nlohmann::json Material::ToJson() const {
    nlohmann::json j = {{"color", FieldCodec<Color>::Write(color_)},
                        {"mode", FieldCodec<BlendMode>::Write(mode)}};
    // A missing texture is left out rather than written as null.
    if (mainTexture_) j["texture"] = FieldCodec<std::shared_ptr<Texture>>::Write(mainTexture_);
    return j;
}

Result<void> FieldCodec<std::shared_ptr<Material>>::Read(const nlohmann::json& j,
                                                         std::shared_ptr<Material>& v,
                                                         LoadContext& ctx) {
    // Cleared first, so a null or a failed read leaves no material instead of the old one.
    v.reset();
    if (j.is_null()) return {};
    // Only a lone "asset" key makes a reference. With a "color" beside it the object goes to
    // FromJson, which rejects "asset" as unknown.
    if (j.is_object() && j.contains("asset") && j.size() == 1) {
        if (!j["asset"].is_string()) return MakeError("\"asset\" must be a path");
        auto r = ctx.resources().Load<Material>(j["asset"].get<std::string>());
        if (!r) return MakeError(r.error());
        v = *r;
        return {};
    }
    auto m = Material::FromJson(j, ctx.resources());
    if (!m) return MakeError(m.error());
    v = *m;
    return {};
}

nlohmann::json FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v) {
    if (!v) return nullptr;
    // A material with a resource path is written as that path, which keeps it shared when read
    // back.
    std::string path = Resources::PathOf(v.get());
    if (!path.empty()) return {{"asset", path}};
    return v->ToJson();
}

namespace {

Result<std::shared_ptr<Material>> LoadMaterialFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return MakeError("cannot read " + file.string());
    // The false turns parse exceptions off; bad syntax yields a discarded value instead.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) return MakeError("not JSON");
    return Material::FromJson(j, Engine::Get().resources());
}

// Exists for its initialiser, which registers the loader during static initialisation.
[[maybe_unused]] const bool registered =
    Resources::RegisterLoader<Material>({".json"}, false, LoadMaterialFile);

}  // namespace

}  // namespace engine
