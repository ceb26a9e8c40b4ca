/*
 * GLSL text for lit meshes, the shadow map's depth, billboards, ribbons and 2D sprites. Some
 * fragment strings are pieces rather than whole shaders: the lit, billboard and ribbon ones call
 * ApplyFog without declaring it, so kFogFunction has to be joined in front of them, and
 * kLitFragment needs kLitFragmentMain after it. Outputs of a vertex string must match the inputs
 * of its fragment string in name and type.
 */
#pragma once
// The renderer's GLSL, written without a #version line in the subset that
// GLSL 3.30 core and GLSL ES 3.00 share (Shader::Create adds the prelude).
// Instance attributes: model matrix at 3-6, colour at 7, parameters at 8
// (x: emissive, y: receives shadows), normal matrix at 9-11, uv rectangle
// at 12 (offset xy, size zw).

namespace engine::gl::shaders {

// The instance's uv rectangle picks a part of the texture: with offset 0.5 and size 0.5, a mesh u
// of 0.5 reads 0.75. The normal is left at whatever length the matrix gives and is made unit per
// fragment. v_shadowPos is the same world point in the light's clip space.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in mat4 i_model;
layout(location = 7) in vec4 i_color;
layout(location = 8) in vec4 i_params;
layout(location = 9) in mat3 i_normalMatrix;
layout(location = 12) in vec4 i_uvRect;
uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out float v_emissive;
out float v_receives;
out vec4 v_shadowPos;
void main() {
    vec4 world = i_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = i_normalMatrix * a_normal;
    v_uv = i_uvRect.xy + a_uv * i_uvRect.zw;
    v_color = i_color;
    v_emissive = i_params.x;
    v_receives = i_params.y;
    v_shadowPos = u_lightViewProj * world;
    gl_Position = u_viewProj * world;
}
)";

// Fog grows linearly with distance from the eye: with a range of 30 to 80, a point 55 away is half
// fogged. Additive colours are scaled towards black instead, since adding the fog colour would
// brighten what lies behind them.
inline constexpr const char* kFogFunction = R"(
uniform vec3 u_eye;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;  // start, end; end <= start switches fog off
uniform int u_additive;   // glows fade into the fog instead of taking its colour
vec3 ApplyFog(vec3 rgb, vec3 world) {
    if (u_fogRange.y <= u_fogRange.x) return rgb;
    float f = clamp((distance(world, u_eye) - u_fogRange.x) / (u_fogRange.y - u_fogRange.x), 0.0, 1.0);
    return u_additive != 0 ? rgb * (1.0 - f) : mix(rgb, u_fogColor, f);
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in float v_emissive;
in float v_receives;
in vec4 v_shadowPos;
uniform sampler2D u_texture;
uniform sampler2DShadow u_shadowMap;
uniform int u_shadowsOn;
uniform vec2 u_shadowTexel;
uniform vec3 u_sunDir;      // the way the light travels, unit
uniform vec3 u_sunColor;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
uniform int u_pointCount;
uniform vec4 u_pointPosRange[4];
uniform vec4 u_pointColor[4];
layout(location = 0) out vec4 o_color;

float Shadow(vec3 n) {
    if (u_shadowsOn == 0 || v_receives < 0.5) return 1.0;
    vec3 p = v_shadowPos.xyz / v_shadowPos.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    // Surfaces turned from the light need more bias to stay free of acne.
    float bias = mix(0.0015, 0.004, 1.0 - clamp(dot(n, -u_sunDir), 0.0, 1.0));
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += texture(u_shadowMap, vec3(p.xy + vec2(x, y) * u_shadowTexel, p.z - bias));
    return lit / 9.0;
}

vec3 PointLights(vec3 n) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= u_pointCount) break;
        vec3 l = u_pointPosRange[i].xyz - v_world;
        float d = length(l);
        float att = clamp(1.0 - d / u_pointPosRange[i].w, 0.0, 1.0);
        sum += u_pointColor[i].rgb * att * att * max(dot(n, l / max(d, 1e-4)), 0.0);
    }
    return sum;
}
)";

// Back faces flip their normal, so both sides of a thin surface are lit. Ambient follows the
// normal's height: all sky facing up, all ground facing down, half of each for a wall. Shadow dims
// the sun alone. Emissive 1 shows the plain base colour, but fog still covers it as it comes last,
// and alpha is untouched by light.
inline constexpr const char* kLitFragmentMain = R"(
void main() {
    vec4 base = texture(u_texture, v_uv) * v_color;
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 ambient = mix(u_groundAmbient, u_skyAmbient, n.y * 0.5 + 0.5);
    vec3 sun = u_sunColor * max(dot(n, -u_sunDir), 0.0) * Shadow(n);
    vec3 lit = base.rgb * (ambient + sun + PointLights(n));
    lit = mix(lit, base.rgb, clamp(v_emissive, 0.0, 1.0));
    o_color = vec4(ApplyFog(lit, v_world), base.a);
}
)";

// Reads position and model matrix from the same locations as kLitVertex, so one vertex layout can
// feed both. u_viewProj is the light's matrix when drawing the shadow map.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in mat4 i_model;
uniform mat4 u_viewProj;
void main() { gl_Position = u_viewProj * i_model * vec4(a_position, 1.0); }
)";

// The depth comes from gl_Position alone; the constant colour carries no information.
inline constexpr const char* kDepthFragment = R"(
layout(location = 0) out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// Billboards: instance attributes position + rotation (radians) at 3, size at
// 4, colour at 5.
inline constexpr const char* kBillboardVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_posRot;
layout(location = 4) in vec4 i_size;
layout(location = 5) in vec4 i_color;
uniform mat4 u_viewProj;
uniform vec3 u_camRight;
uniform vec3 u_camUp;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_world;
void main() {
    float c = cos(i_posRot.w), s = sin(i_posRot.w);
    vec2 q = vec2(c * a_position.x - s * a_position.y, s * a_position.x + c * a_position.y) * i_size.xy;
    vec3 world = i_posRot.xyz + u_camRight * q.x + u_camUp * q.y;
    v_uv = a_uv;
    v_color = i_color;
    v_world = world;
    gl_Position = u_viewProj * vec4(world, 1.0);
}
)";

// The discard drops nearly invisible fragments before they write colour or depth: an alpha of
// 1/255, about 0.0039, goes, while 2/255 stays.
inline constexpr const char* kBillboardFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec3 v_world;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 c = texture(u_texture, v_uv) * v_color;
    if (c.a < 0.004) discard;
    o_color = vec4(ApplyFog(c.rgb, v_world), c.a);
}
)";

// Ribbons: world position and colour per vertex, unlit.
inline constexpr const char* kRibbonVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_viewProj;
out vec4 v_color;
out vec3 v_world;
void main() {
    v_color = a_color;
    v_world = a_position;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// Fog is worked out per fragment, so a long ribbon fades along its length and not just between its
// ends' values.
inline constexpr const char* kRibbonFragment = R"(
in vec4 v_color;
in vec3 v_world;
layout(location = 0) out vec4 o_color;
void main() { o_color = vec4(ApplyFog(v_color.rgb, v_world), v_color.a); }
)";

// 2D: position in virtual pixels, uv, colour (normalised bytes).
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

// Complete without kFogFunction, as 2D drawing has no world position to fog. A plain white texture
// leaves just the vertex colour.
inline constexpr const char* kSpriteFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv) * v_color; }
)";

}  // namespace engine::gl::shaders
