#include "platform/render/gl/SpriteBatch.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "platform/render/gl/Font.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GpuStats.h"
#include "platform/render/gl/Shader.h"
#include "platform/render/gl/ShaderSources.h"
#include "platform/render/gl/Texture.h"

namespace engine::gl {

namespace {

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

ScissorBox ToScissor(const Rect& clip, const VirtualScreen& screen, int drawableW, int drawableH) {
    return ToScissor(clip, screen.Projection(drawableW, drawableH), drawableW, drawableH);
}

ScissorBox ToScissor(const Rect& clip, const Matrix4& projection, int drawableW, int drawableH) {
    auto toPixels = [&](float x, float y) {
        Vector4 c = projection * Vector4(x, y, 0, 1);
        return Vector2((c.x * 0.5f + 0.5f) * static_cast<float>(drawableW),
                       (c.y * 0.5f + 0.5f) * static_cast<float>(drawableH));
    };
    Vector2 a = toPixels(clip.x, clip.y), b = toPixels(clip.x + clip.w, clip.y + clip.h);
    // Whole pixels the rectangle covers at least half of, counted from the
    // bottom as GL does, whichever way the units' y points.
    int x0 = static_cast<int>(std::lround(std::min(a.x, b.x)));
    int x1 = static_cast<int>(std::lround(std::max(a.x, b.x)));
    int y0 = static_cast<int>(std::lround(std::min(a.y, b.y)));
    int y1 = static_cast<int>(std::lround(std::max(a.y, b.y)));
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<NineSlicePiece> NineSlice(const Rect& rect, int textureW, int textureH,
                                      const Vector4& border, float scale) {
    std::vector<NineSlicePiece> out;
    if (textureW <= 0 || textureH <= 0) return out;
    // Corner sizes on screen, shrunk together when they would overlap.
    float l = border.x * scale, t = border.y * scale, r = border.z * scale, b = border.w * scale;
    float kx = l + r > rect.w && l + r > 0 ? rect.w / (l + r) : 1.0f;
    float ky = t + b > rect.h && t + b > 0 ? rect.h / (t + b) : 1.0f;
    l *= kx, r *= kx, t *= ky, b *= ky;
    const float xs[4] = {rect.x, rect.x + l, rect.x + rect.w - r, rect.x + rect.w};
    const float ys[4] = {rect.y, rect.y + t, rect.y + rect.h - b, rect.y + rect.h};
    const float tw = static_cast<float>(textureW), th = static_cast<float>(textureH);
    const float us[4] = {0, border.x / tw, 1 - border.z / tw, 1};
    const float vs[4] = {0, border.y / th, 1 - border.w / th, 1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            Rect piece{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (piece.w <= 0 || piece.h <= 0) continue;
            out.push_back({piece, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}});
        }
    }
    return out;
}

RadialOutline RadialFill(const Rect& rect, float fill, bool clockwise, bool yUp) {
    RadialOutline out;
    if (!(fill > 0) || rect.w <= 0 || rect.h <= 0) return out;
    const float sweep = std::min(fill, 1.0f) * 2 * math::kPi;
    const float hw = rect.w * 0.5f, hh = rect.h * 0.5f;
    const Vector2 centre(rect.x + hw, rect.y + hh);
    // Angles run from the top, the way the fill turns on screen: the top is
    // +y with y up and -y with y down, and clockwise then heads to +x.
    const float side = clockwise ? 1.0f : -1.0f, up = yUp ? 1.0f : -1.0f;
    auto edge = [&](float angle) {
        const Vector2 d(side * std::sin(angle), up * std::cos(angle));
        // Out from the centre along d to whichever side it meets first.
        const float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : INFINITY;
        const float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : INFINITY;
        return centre + d * std::min(tx, ty);
    };
    out.points[out.count++] = centre;
    out.points[out.count++] = edge(0);
    const float corner = std::atan2(hw, hh);
    for (float a : {corner, math::kPi - corner, math::kPi + corner, 2 * math::kPi - corner})
        if (a < sweep) out.points[out.count++] = edge(a);
    out.points[out.count++] = edge(sweep);
    return out;
}

Result<std::unique_ptr<SpriteBatch>> SpriteBatch::Create(GlApiKind api) {
    auto shader = Shader::Create("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, api);
    if (!shader) return MakeError(shader.error());
    std::unique_ptr<SpriteBatch> s(new SpriteBatch());
    s->shader_ = std::move(*shader);
    s->white_ = Texture::White();
    glGenVertexArrays(1, &s->vao_);
    glGenBuffers(1, &s->vbo_);
    glGenBuffers(1, &s->ibo_);
    glBindVertexArray(s->vao_);
    glBindBuffer(GL_ARRAY_BUFFER, s->vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(SpriteVertex, rgba)));
    glBindVertexArray(0);
    return s;
}

SpriteBatch::~SpriteBatch() {
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void SpriteBatch::Begin(const VirtualScreen& screen, int drawableW, int drawableH) {
    Begin(screen.Projection(drawableW, drawableH), drawableW, drawableH);
}

void SpriteBatch::Begin(const Matrix4& projection, int drawableW, int drawableH) {
    assert(!begun_ && "SpriteBatch::Begin twice without End");
    begun_ = true;
    projection_ = projection;
    yUp_ = projection[1][1] > 0;
    drawableW_ = drawableW;
    drawableH_ = drawableH;
    clips_.clear();
    vertices_.clear();
    texture_ = nullptr;
    glViewport(0, 0, drawableW, drawableH);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_SCISSOR_TEST);
    shader_->Use();
    shader_->Set("u_projection", projection);
    shader_->Set("u_texture", 0);
}

void SpriteBatch::Quad(const Vector2 c[4], const Rect& uv, const Color& color,
                       const Texture* texture) {
    // The first corner is the top-left with y down but the bottom-left with
    // y up; pictures stay upright by taking their rows the other way.
    const Rect u = yUp_ ? Rect{uv.x, uv.y + uv.h, uv.w, -uv.h} : uv;
    const Vector2 uvs[4] = {{u.x, u.y}, {u.x + u.w, u.y}, {u.x + u.w, u.y + u.h}, {u.x, u.y + u.h}};
    Quad(c, uvs, color, texture);
}

void SpriteBatch::Quad(const Vector2 c[4], const Vector2 uvs[4], const Color& color,
                       const Texture* texture) {
    assert(begun_ && "SpriteBatch draw outside Begin/End");
    const Texture* t = texture ? texture : white_.get();
    if (t != texture_) {
        Flush();
        texture_ = t;
    }
    SpriteVertex v{0, 0, 0, 0, {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)}};
    for (int i = 0; i < 4; ++i) {
        v.x = c[i].x;
        v.y = c[i].y;
        v.u = uvs[i].x;
        v.v = uvs[i].y;
        vertices_.push_back(v);
    }
}

void SpriteBatch::Draw(const Rect& r, const Color& color, const Texture* texture, const Rect& uv) {
    const Vector2 c[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    Quad(c, uv, color, texture);
}

void SpriteBatch::DrawRotated(const Rect& r, float degrees, const Color& color,
                              const Texture* texture, const Rect& uv) {
    // With y down a positive angle in these axes turns clockwise on screen;
    // with y up it would turn the other way.
    float a = (yUp_ ? -degrees : degrees) * math::kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    Vector2 centre(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
    const Vector2 local[4] = {{-r.w, -r.h}, {r.w, -r.h}, {r.w, r.h}, {-r.w, r.h}};
    Vector2 c[4];
    for (int i = 0; i < 4; ++i) {
        Vector2 p = local[i] * 0.5f;
        c[i] = centre + Vector2(cs * p.x - sn * p.y, sn * p.x + cs * p.y);
    }
    Quad(c, uv, color, texture);
}

void SpriteBatch::DrawRadial(const Rect& r, float fill, bool clockwise, const Color& color,
                             const Texture* texture, const Rect& uv) {
    if (fill >= 1) {
        Draw(r, color, texture, uv);
        return;
    }
    const RadialOutline fan = RadialFill(r, fill, clockwise, yUp_);
    if (fan.count < 3) return;
    // Each point takes the part of the picture under it, rows upright as in Quad.
    Vector2 uvs[7];
    for (int i = 0; i < fan.count; ++i) {
        const float fx = (fan.points[i].x - r.x) / r.w, fy = (fan.points[i].y - r.y) / r.h;
        uvs[i] = {uv.x + fx * uv.w, uv.y + (yUp_ ? 1 - fy : fy) * uv.h};
    }
    // The fan's triangles two by two: centre, p, p+1 and centre, p+1, p+2
    // are exactly the quad's two halves; an odd one out repeats its last point.
    for (int i = 1; i + 1 < fan.count; i += 2) {
        const int k = std::min(i + 2, fan.count - 1);
        const Vector2 c[4] = {fan.points[0], fan.points[i], fan.points[i + 1], fan.points[k]};
        const Vector2 t[4] = {uvs[0], uvs[i], uvs[i + 1], uvs[k]};
        Quad(c, t, color, texture);
    }
}

void SpriteBatch::DrawNineSlice(const Rect& rect, const Texture& texture, const Vector4& border,
                                const Color& color, float scale) {
    if (!yUp_) {
        for (const NineSlicePiece& p :
             NineSlice(rect, texture.width(), texture.height(), border, scale)) {
            Draw(p.rect, color, &texture, p.uv);
        }
        return;
    }
    // With y up the first row of pieces is the bottom one: slice with the
    // picture's bottom border first and take its rows from the bottom.
    Vector4 upBorder(border.x, border.w, border.z, border.y);
    for (NineSlicePiece p : NineSlice(rect, texture.width(), texture.height(), upBorder, scale)) {
        p.uv.y = 1.0f - p.uv.y - p.uv.h;
        Draw(p.rect, color, &texture, p.uv);
    }
}

void SpriteBatch::DrawText(const Font& font, std::string_view utf8, Vector2 topLeft,
                           const Color& color, float size) {
    float s = size > 0 ? size : font.layout().pixelHeight();
    // The callback holds one reference, so that the std::function keeps it
    // in place: four captured references went to the heap for every label
    // of every frame.
    struct Text {
        SpriteBatch& batch;
        const Font& font;
        Vector2 topLeft;
        const Color& color;
    } text{*this, font, topLeft, color};
    font.layout().Layout(utf8, topLeft, s, [&text](const GlyphQuad& q) {
        // Layout runs downward from the top-left; with y up, lines go the
        // other way from the same corner.
        float y = text.batch.yUp_ ? 2 * text.topLeft.y - q.y1 : q.y0;
        text.batch.Draw({q.x0, y, q.x1 - q.x0, q.y1 - q.y0}, text.color, &text.font.atlas(),
                        {q.u0, q.v0, q.u1 - q.u0, q.v1 - q.v0});
    });
}

void SpriteBatch::PushClip(const Rect& clip) {
    Flush();
    clips_.push_back(clips_.empty() ? clip : Intersect(clips_.back(), clip));
    ApplyClip();
}

void SpriteBatch::PopClip() {
    assert(!clips_.empty() && "PopClip without PushClip");
    Flush();
    clips_.pop_back();
    ApplyClip();
}

void SpriteBatch::ApplyClip() {
    if (clips_.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    ScissorBox b = ToScissor(clips_.back(), projection_, drawableW_, drawableH_);
    glEnable(GL_SCISSOR_TEST);
    glScissor(b.x, b.y, b.w, b.h);
}

void SpriteBatch::Flush() {
    if (vertices_.empty()) return;
    size_t quads = vertices_.size() / 4;
    glBindVertexArray(vao_);
    if (quads > iboQuads_) {
        // The index pattern is the same for every quad; grow it in doublings.
        iboQuads_ = std::max<size_t>(quads, iboQuads_ * 2);
        std::vector<std::uint32_t> idx;
        idx.reserve(iboQuads_ * 6);
        for (std::uint32_t q = 0; q < iboQuads_; ++q) {
            std::uint32_t b = q * 4;
            idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    texture_->Bind(0);
    {
        GpuStats::DriverTime driver;
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(vertices_.size() * sizeof(SpriteVertex)),
                     vertices_.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    }
    GpuStats::CountDraw(static_cast<std::int64_t>(quads), static_cast<std::int64_t>(quads * 2));
    glBindVertexArray(0);
    vertices_.clear();
}

void SpriteBatch::End() {
    assert(begun_ && "SpriteBatch::End without Begin");
    Flush();
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    begun_ = false;
    GpuStats::CheckErrors("sprite batch");
}

}  // namespace engine::gl
