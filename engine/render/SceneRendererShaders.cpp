// The GLSL sources of the world's meshes, the shadow pass and the sky.
#include "engine/render/SceneRenderer_local.h"

namespace engine::render::detail {

const char* const kLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSurface;
uniform mat4 uModel, uNormalMat, uViewProj, uLightViewProj;
uniform vec3 uCamPos, uZenith, uHorizon;
uniform float uSurface;
out vec3 vWorld; out vec3 vNormal; out vec4 vColor; out vec4 vLight; out float vSurface;
out vec4 vMirrored;  // the sky a pane would mirror here, and how strongly
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(uNormalMat) * aNormal;
    // Panes are flat, so what they mirror is worked out at their corners;
    // more of the sky at a glancing look.
    vec3 n = normalize(vNormal), toCam = normalize(uCamPos - w.xyz);
    vec3 r = reflect(-toCam, n);
    vMirrored = vec4(mix(uHorizon, uZenith, clamp(r.y * 1.5, 0.0, 1.0)),
                     0.5 + 0.5 * pow(1.0 - abs(dot(toCam, n)), 2.0));
    vColor = aColor;
    vLight = uLightViewProj * w;
    vSurface = aSurface > 0.5 ? aSurface : uSurface;
    gl_Position = uViewProj * w;
})";

// Built three times, with SHADOWS 0 (none), 1 (one filtered tap) or 2 (four
// taps). A software rasteriser runs both sides of every branch, so the
// choices that hold for a whole frame are made when the shader is compiled.
const char* const kLitFs = R"(
in vec3 vWorld; in vec3 vNormal; in vec4 vColor; in vec4 vLight; in float vSurface; in vec4 vMirrored;
uniform vec4 uColor;
uniform vec3 uSunDir, uSunColor, uAmbient, uCamPos, uFogColor;
uniform float uFogDensity, uShadowTexel, uTexScale;
uniform int uUnlit;
uniform sampler2DShadow uShadowMap;
uniform sampler2DArray uSurfaces;
out vec4 frag;
float sunShadow(float facing) {
#if SHADOWS == 0
    return 1.0;
#else
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    float bias = mix(0.0025, 0.0008, facing);
#if SHADOWS == 1
    float lit = texture(uShadowMap, vec3(p.xy, p.z - bias));
#else
    // Four bilinear comparisons half a texel apart: a soft edge for 16 texels' worth.
    float h = 0.5 * uShadowTexel;
    float lit = 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-h, -h), p.z - bias)) +
                        texture(uShadowMap, vec3(p.xy + vec2(h, -h), p.z - bias)) +
                        texture(uShadowMap, vec3(p.xy + vec2(-h, h), p.z - bias)) +
                        texture(uShadowMap, vec3(p.xy + vec2(h, h), p.z - bias)));
#endif
    // Outside the map is lit.
    bool outside = any(lessThan(p.xy, vec2(0.0))) || any(greaterThan(p.xy, vec2(1.0))) || p.z > 1.0;
    return outside ? 1.0 : lit;
#endif
}
SURFACE_UV
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec4 tex = texture(uSurfaces, vec3(surfaceUv(vWorld, n) * uTexScale, vSurface));
    vec3 base = vColor.rgb * mix(vec3(1.0), uColor.rgb, vColor.a) * (tex.rgb * 2.0);
    float d = max(dot(n, uSunDir), 0.0);
    float sh = sunShadow(d);
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    vec3 col = uUnlit == 0 ? base * (ambient + uSunColor * d * sh) : base;
    // Panes of glass mirror the sky (dimmer in shade).
    col = mix(col, vMirrored.rgb * (0.6 + 0.4 * sh), tex.a * vMirrored.a);
    float dist = length(vWorld - uCamPos) * uFogDensity;
    col = mix(uFogColor, col, exp(-dist * dist));
    frag = vec4(col, uColor.a);
})";

// Low quality: sun and ambient light worked out at the vertices (the boxes
// are flat-shaded, so a face's corners agree), and only the surface texture
// and the fog, which change across a wide ground quad, per pixel. No shadows
// at this level.
const char* const kVertexLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSurface;
uniform mat4 uModel, uNormalMat, uViewProj;
uniform vec4 uColor;
uniform vec3 uSunDir, uSunColor, uAmbient, uCamPos, uZenith, uHorizon;
uniform float uSurface, uTexScale;
uniform int uUnlit;
out vec3 vColor; out vec3 vFromCam; out vec3 vUv; out vec3 vMirrored;
SURFACE_UV
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vec3 base = aColor.rgb * mix(vec3(1.0), uColor.rgb, aColor.a);
    vec3 n = normalize(mat3(uNormalMat) * aNormal);
    float d = max(dot(n, uSunDir), 0.0);
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    vColor = uUnlit == 0 ? base * (ambient + uSunColor * d) : base;
    vFromCam = w.xyz - uCamPos;
    vUv = vec3(surfaceUv(w.xyz, n) * uTexScale, aSurface > 0.5 ? aSurface : uSurface);
    vec3 r = reflect(normalize(vFromCam), n);
    vMirrored = mix(uHorizon, uZenith, clamp(r.y * 1.5, 0.0, 1.0)) * 0.8;
    gl_Position = uViewProj * w;
})";

const char* const kVertexLitFs = R"(
in vec3 vColor; in vec3 vFromCam; in vec3 vUv; in vec3 vMirrored;
uniform vec4 uColor;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform sampler2DArray uSurfaces;
out vec4 frag;
void main() {
    vec4 tex = texture(uSurfaces, vUv);
    vec3 col = mix(vColor * (tex.rgb * 2.0), vMirrored, tex.a * 0.7);
    float dist2 = dot(vFromCam, vFromCam) * (uFogDensity * uFogDensity);
    frag = vec4(mix(uFogColor, col, exp(-dist2)), uColor.a);
})";

// Where a point of a surface falls on its texture: walls take the pattern
// upright (v up the wall), grounds and roofs from above with v across the
// world's x, so the courses of a roof whose ridge runs along z lie along it.
const char* const kSurfaceUv = R"(
vec2 surfaceUv(vec3 p, vec3 n) {
    vec3 a = abs(n);
    return a.y > max(a.x, a.z) ? p.zx : (a.x > a.z ? p.zy : p.xy);
})";

const char* const kDepthVs = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel, uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); })";

const char* const kDepthFs = R"(
void main() {})";

// A depth map copied into another, texel for texel, as a draw over the part
// to copy (the scissor keeps it there). A software rasteriser blits one
// depth texture into another on the calling thread, once every frame in
// flight that reads the map is drawn; a draw waits its turn in the queue.
const char* const kCopyDepthVs = R"(
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(p, 0.0, 1.0);
})";

const char* const kCopyDepthFs = R"(
uniform sampler2D uFrom;
void main() { gl_FragDepth = texelFetch(uFrom, ivec2(gl_FragCoord.xy), 0).r; })";

// All round the glass's circle, at the nearest depth: a polygon of 32 sides
// round the circle, each side a quad out along the rays through its corners
// past the framebuffer's edges (the scissor keeps it to the part shown).
const char* const kTubeVs = R"(
uniform vec2 uSize;   // the framebuffer, pixels
uniform vec3 uGlass;  // centre and radius, pixels from the bottom left
void main() {
    const int kSides = 32;
    int side = gl_VertexID / 6, corner = gl_VertexID % 6;
    // Corners 0 1 2 and 2 1 3 of the quad: inner k, inner k+1, outer k, outer k+1.
    int k = side + ((corner == 1 || corner == 4 || corner == 5) ? 1 : 0);
    bool outer = corner == 2 || corner == 3 || corner == 5;
    float angle = float(k) * (6.2831853 / float(kSides));
    vec2 dir = vec2(cos(angle), sin(angle));
    float inner = uGlass.z / cos(3.14159265 / float(kSides));  // the polygon holds the circle
    float reach = outer ? inner + 2.0 * (uSize.x + uSize.y) : inner;
    vec2 p = uGlass.xy + dir * reach;
    gl_Position = vec4(p / uSize * 2.0 - 1.0, -1.0, 1.0);
})";

// The sky is smooth, so its colour is worked out at the corners of a coarse
// screen grid and blended across; only the sun's disc, a small quad, is
// shaded per pixel. A software rasteriser spends most of a frame in fragment
// shaders, and the sky is half the screen. Built twice, with SUN_PASS 0 (the
// grid) and 1 (the disc): a software rasteriser runs both sides of a branch,
// and the disc's per-pixel power over the whole sky cost two milliseconds a
// frame on two cores.

const char* const kSkyVs = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCamPos, uZenith, uHorizon, uGround, uSunDir, uSunColor, uFogColor;
uniform int uColumns, uRows;
uniform float uClouds;  // cover, 0 to 1
uniform vec4 uSunRect;  // the sun quad in NDC: centre, half size
out vec3 vColor; out vec3 vFar;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float valueNoise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), f.x), f.y);
}
// Clouds on a flat layer overhead, seen in perspective: thin towards the
// horizon, where the layer is far off and the haze takes it.
float cloudAt(vec3 dir) {
    vec2 p = dir.xz / (dir.y + 0.06) * 0.9;
    float n = valueNoise(p) * 0.55 + valueNoise(p * 2.3 + 5.1) * 0.3 + valueNoise(p * 5.1 + 9.7) * 0.15;
    float edge = 1.0 - uClouds;
    return smoothstep(edge - 0.12, edge + 0.18, n) * smoothstep(0.02, 0.2, dir.y);
}
const ivec2 kCorner[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
vec3 towards(vec2 ndc) {
    vec4 far = uInvViewProj * vec4(ndc, 1.0, 1.0);
    return far.xyz / far.w - uCamPos;
}
void main() {
#if SUN_PASS == 1
    vec2 c = vec2(kCorner[gl_VertexID % 6]) * 2.0 - 1.0;
    vec2 p = uSunRect.xy + c * uSunRect.zw;
#else
    // A point of the grid, by its number: each is shaded once and shared by
    // the cells round it (the clouds' noise is the costly part).
    ivec2 corner = ivec2(gl_VertexID % (uColumns + 1), gl_VertexID / (uColumns + 1));
    vec2 p = vec2(corner) / vec2(uColumns, uRows) * 2.0 - 1.0;
#endif
    vFar = towards(p);
    vec3 dir = normalize(vFar);
    // Near the horizon the sky meets the fogged distance, so the edge of the
    // world fades into it instead of showing a seam.
    vec3 col = dir.y > 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.6))
                           : mix(uFogColor, uGround, min(1.0, -dir.y * 1.5) * 0.6);
    if (dir.y > 0.0) col = mix(uFogColor, col, smoothstep(0.0, 0.12, dir.y));
    float s = max(dot(dir, uSunDir), 0.0);
    if (dir.y > 0.0) {
        // Lit from the sun's side, greyer in a heavy sky.
        vec3 cloud = mix(uHorizon, vec3(1.0), 0.6 - 0.3 * uClouds) * (0.82 + 0.18 * s) + uSunColor * (pow(s, 6.0) * 0.25);
        col = mix(col, cloud, cloudAt(dir) * 0.9);
    }
    col += uSunColor * (pow(s, 24.0) * 0.25);
    vColor = col;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: behind everything drawn
})";

const char* const kSkyFs = R"(
in vec3 vColor; in vec3 vFar;
uniform vec3 uSunDir, uSunColor;
out vec4 frag;
void main() {
#if SUN_PASS == 0
    frag = vec4(vColor, 1.0);
#else
    float s = max(dot(normalize(vFar), uSunDir), 0.0);
    frag = vec4(uSunColor * (pow(s, 900.0) * 2.0), 1.0);  // added over the grid
#endif
})";

}  // namespace engine::render::detail
