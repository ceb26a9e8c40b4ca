#pragma once
// The UI's 2D drawing: textured, tinted quads and text on the virtual screen
// (see VirtualScreen) or in any 2D units a projection maps to the back
// buffer, drawn in submission order, later over earlier. With y down (the
// virtual screen) a Rect's x, y is its top-left corner; with y up (the UI
// root's centred units) it is the bottom-left one, and pictures and text
// stay upright either way. Quads
// are gathered and drawn in as few calls as textures and clip changes allow.
// Owns GL objects: the creating context must be current for every call.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/math/Math.h"
#include "platform/render/gl/ViewMath.h"
#include "platform/render/gl/Window.h"

namespace engine::gl {

class Font;
class Shader;
class Texture;

// A rectangle: its corner with the smallest coordinates, and its size.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
};

// Where a clip rectangle lands on the back buffer, as a GL scissor box
// (pixels, origin bottom-left). Empty when the rectangle is.
struct ScissorBox {
    int x = 0, y = 0, w = 0, h = 0;
};
ScissorBox ToScissor(const Rect& clip, const VirtualScreen& screen, int drawableW, int drawableH);
// The same for a rectangle in the units `projection` maps to clip space.
ScissorBox ToScissor(const Rect& clip, const Matrix4& projection, int drawableW, int drawableH);
// The overlap of two rectangles; zero-sized when they do not meet.
Rect Intersect(const Rect& a, const Rect& b);

// The nine pieces of a panel or button picture drawn over `rect` so that its
// corners keep their size: `border` is the corner size in texture pixels
// (left, top, right, bottom) and `scale` the virtual pixels per texture
// pixel for the corners. Corners shrink evenly when the rectangle is
// smaller than two of them; empty pieces are left out.
struct NineSlicePiece {
    Rect rect, uv;
};
std::vector<NineSlicePiece> NineSlice(const Rect& rect, int textureW, int textureH,
                                      const Vector4& border, float scale = 1.0f);

// The part of a rectangle a radial fill shows (a cooldown, a timer): the
// slice of it swept from its top middle round its centre through `fill` of
// a turn, clockwise on screen or anticlockwise. `points` are the centre and
// then the edge points in sweep order (the start, the corners passed, the
// end): a fan. `yUp` says which way the units' y points, so that the top
// is the top on screen. Fewer than three points when nothing shows.
struct RadialOutline {
    Vector2 points[7];
    int count = 0;
};
RadialOutline RadialFill(const Rect& rect, float fill, bool clockwise, bool yUp);

class SpriteBatch {
  public:
    static Result<std::unique_ptr<SpriteBatch>> Create(GlApiKind api = GlApiKind::Desktop33);
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // Starts a layer over whatever is on the back buffer (no depth test,
    // alpha blended).
    void Begin(const VirtualScreen& screen, int drawableW, int drawableH);
    // In the units of `projection` (an orthographic one; y may point either way).
    void Begin(const Matrix4& projection, int drawableW, int drawableH);
    // `uv` picks the part of the texture (0..1, top-left origin); a null
    // texture draws the colour flat.
    void Draw(const Rect& rect, const Color& color, const Texture* texture = nullptr,
              const Rect& uv = {0, 0, 1, 1});
    // Turned `degrees` clockwise on screen about the rectangle's centre.
    void DrawRotated(const Rect& rect, float degrees, const Color& color,
                     const Texture* texture = nullptr, const Rect& uv = {0, 0, 1, 1});
    // The part of the picture over `rect` that a radial fill of `fill`
    // shows (see RadialFill); all of it from 1 on, nothing from 0 down.
    void DrawRadial(const Rect& rect, float fill, bool clockwise, const Color& color,
                    const Texture* texture = nullptr, const Rect& uv = {0, 0, 1, 1});
    // A panel or button picture stretched by its middle (see NineSlice).
    void DrawNineSlice(const Rect& rect, const Texture& texture, const Vector4& border,
                       const Color& color = Color::White(), float scale = 1.0f);
    // Text with its box's top-left at `topLeft` (whichever way y points),
    // `size` units high (0: the size the font was baked at).
    void DrawText(const Font& font, std::string_view utf8, Vector2 topLeft, const Color& color,
                  float size = 0);
    // Later draws show only inside `clip` (and inside any enclosing clip)
    // until the matching PopClip.
    void PushClip(const Rect& clip);
    void PopClip();
    // Draws what is pending; the batch can Begin again afterwards.
    void End();

  private:
    SpriteBatch() = default;
    struct SpriteVertex {
        float x, y, u, v;
        std::uint8_t rgba[4];
    };
    void Quad(const Vector2 corners[4], const Rect& uv, const Color& color, const Texture* texture);
    void Quad(const Vector2 corners[4], const Vector2 uvs[4], const Color& color,
              const Texture* texture);
    void Flush();
    void ApplyClip();

    std::unique_ptr<Shader> shader_;
    std::unique_ptr<Texture> white_;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t iboQuads_ = 0;
    std::vector<SpriteVertex> vertices_;
    const Texture* texture_ = nullptr;
    std::vector<Rect> clips_;
    Matrix4 projection_{1};
    bool yUp_ = false;
    int drawableW_ = 0, drawableH_ = 0;
    bool begun_ = false;
};

}  // namespace engine::gl
