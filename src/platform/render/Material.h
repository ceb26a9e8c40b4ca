#pragma once
// What a renderer's surface looks like: a main colour and an optional main
// texture. Materials are shared: renderers made from one prefab point at
// the same material until one asks for its own instance (Renderer-side
// `material()`), after which changes to it touch that renderer only.
//
// In content a material is either an asset, {"asset": "materials/Zombie"}
// (a JSON file {"color": [r, g, b, a], "texture": "Path", "mode": "Opaque"}),
// shared by everything that names it, or the same object written inline.
#include <memory>
#include <string>

#include "platform/assets/FieldCodec.h"
#include "platform/math/Math.h"
#include "platform/render/Texture.h"

namespace engine {

enum class BlendMode { Opaque, Transparent, Additive };

template <>
struct EnumNames<BlendMode> {
    static constexpr std::pair<BlendMode, const char*> values[] = {
        {BlendMode::Opaque, "Opaque"},
        {BlendMode::Transparent, "Transparent"},
        {BlendMode::Additive, "Additive"}};
};

class Material {
  public:
    Material() = default;
    explicit Material(const Color& c) : color_(c) {}

    // The main colour (tweens read and write it).
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
    void SetMainTexture(std::shared_ptr<Texture> t) { mainTexture_ = std::move(t); }
    BlendMode mode = BlendMode::Opaque;

    // Reads {"color", "texture", "mode"}; unknown keys are errors.
    static Result<std::shared_ptr<Material>> FromJson(const nlohmann::json& j,
                                                      Resources& resources);
    nlohmann::json ToJson() const;

  private:
    Color color_ = Color::White();
    std::shared_ptr<Texture> mainTexture_;
};

template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static Result<void> Read(const nlohmann::json& j, std::shared_ptr<Material>& v,
                             LoadContext& ctx);
    static nlohmann::json Write(const std::shared_ptr<Material>& v);
    // Copies share the material, as copies of a prefab do.
    static void Copy(std::shared_ptr<Material>& dst, const std::shared_ptr<Material>& src,
                     CloneMap&) {
        dst = src;
    }
};

}  // namespace engine
