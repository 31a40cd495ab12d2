/*
 * Paints a laid-out UiFrame into the window with OpenGL. draw goes through the nodes in order; an
 * image's sprite name picks a look that a procedural shader fills in, while texts and icons become
 * textured glyph quads. The world picture waits in pendingWorld_ until the first layer that draws
 * needs it beneath, or is drawn in one pass with a full-screen scope's lens. The methods share
 * window_, current_ and one vertex array, so code that binds another program has to clear
 * current_. init must have succeeded before draw, and the rifle portraits are rendered off-screen,
 * one at the end of a frame while some are missing.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/render/PointerRouter.h"
#include "engine/render/RiflePicture.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Visuals.h"
#include "engine/ui/Theme.h"

namespace engine::render {
namespace {

// One quad in window pixels (y down), rotated about its centre.
constexpr const char* kShapeVs = R"(
uniform vec4 uRect;      // x, y, w, h in window pixels
uniform vec2 uWindow;
uniform float uRotation; // radians, counter-clockwise on screen
uniform vec4 uPart;      // the part of the quad drawn, in its 0..1 corners: x0, y0, x1, y1
out vec2 vUv;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 || gl_VertexID == 2 || gl_VertexID == 4 ? 1.0 : 0.0,
                       gl_VertexID == 2 || gl_VertexID == 4 || gl_VertexID == 5 ? 1.0 : 0.0);
    corner = mix(uPart.xy, uPart.zw, corner);
    vUv = corner;
    vec2 halfSize = uRect.zw * 0.5;
    vec2 p = (corner - 0.5) * uRect.zw;
    float c = cos(uRotation), s = sin(uRotation);
    p = vec2(c * p.x + s * p.y, -s * p.x + c * p.y);  // y is down on screen
    p += uRect.xy + halfSize;
    gl_Position = vec4(p.x / uWindow.x * 2.0 - 1.0, 1.0 - p.y / uWindow.y * 2.0, 0.0, 1.0);
})";

// The numbers compared with uShape are the integer values of SpriteShape, which drawQuad and
// shapeFor cast, so the enum and these branches have to change together. The text compiles two
// ways: shapeFor puts SHAPE, VARIANT and FILL in front of it for a fixed look, and init builds it
// bare, with the three as uniforms. Distances are in pixels, negative inside; cover gives 1 from
// half a pixel inside, 0.5 on the edge and 0 from half a pixel outside. The colour written is not
// multiplied by alpha.
constexpr const char* kShapeFs = R"(
in vec2 vUv;
uniform vec4 uRect;
uniform vec4 uColor;
#ifdef SHAPE
// Built for one look: a software rasteriser runs every branch of a shader,
// so the shape, variant and fill are fixed when it is compiled.
const int uShape = SHAPE, uVariant = VARIANT, uFillMethod = FILL;
#else
uniform int uShape, uVariant, uFillMethod;
#endif
uniform float uFill, uLayers;
uniform vec4 uExtra;     // panels: corner radius, shadow reach, border width (pixels), button state
out vec4 frag;
const float PI = 3.14159265;

float box(vec2 p, vec2 c, vec2 h) { vec2 d = abs(p - c) - h; return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0); }
float cover(float d) { return clamp(0.5 - d, 0.0, 1.0); }  // signed distance in pixels to coverage

// A scope reticle: px is pixels from the centre (y up), R the lens radius.
float reticle(vec2 p, float R, int style) {
    float t = max(1.0, R * 0.004);          // thin line half width
    float T = max(3.0, R * 0.018);          // thick post half width
    float ink = 0.0;
    float thinH = cover(abs(p.y) - t), thinV = cover(abs(p.x) - t);
    if (style == 0) {                        // plain fine cross
        ink = max(thinH, thinV);
    } else if (style == 1) {                 // duplex: thick posts, fine centre
        float inner = R * 0.35;
        ink = max(max(thinH * step(abs(p.x), inner), thinV * step(abs(p.y), inner)),
                  max(cover(abs(p.y) - T) * step(inner, abs(p.x)), cover(abs(p.x) - T) * step(inner, abs(p.y))));
    } else if (style == 2) {                 // mil-dots on both axes
        ink = max(thinH, thinV);
        float s = R * 0.1;
        for (int i = -8; i <= 8; ++i) {
            if (i == 0) continue;
            float k = float(i) * s;
            ink = max(ink, cover(length(p - vec2(k, 0.0)) - T * 0.8));
            ink = max(ink, cover(length(p - vec2(0.0, k)) - T * 0.8));
        }
    } else if (style == 3) {                 // range marks: drop ticks below the centre
        ink = max(thinH, thinV);
        for (int i = 1; i <= 6; ++i) {
            float y = -float(i) * R * 0.09;
            float w = R * (0.12 - 0.012 * float(i));
            ink = max(ink, cover(box(p, vec2(0.0, y), vec2(w, t))));
        }
        for (int i = 1; i <= 6; ++i) {
            ink = max(ink, cover(box(p, vec2(float(i) * R * 0.12, 0.0), vec2(t, R * 0.03))));
            ink = max(ink, cover(box(p, vec2(-float(i) * R * 0.12, 0.0), vec2(t, R * 0.03))));
        }
    } else if (style == 4) {                 // circle and dot, cross with a gap
        float gap = R * 0.12;
        ink = max(thinH * step(gap, abs(p.x)), thinV * step(gap, abs(p.y)));
        ink = max(ink, cover(abs(length(p) - R * 0.08) - t));
        ink = max(ink, cover(length(p) - T * 0.7));
    } else if (style == 5) {                 // three heavy posts and a pointed top post
        float gap = R * 0.06;
        ink = max(cover(abs(p.y) - T) * step(gap * 2.0, abs(p.x)), cover(abs(p.x) - T) * step(gap, -p.y));
        float tip = cover(box(p, vec2(0.0, -gap - R * 0.5), vec2(T * 1.2, R * 0.5)));
        ink = max(ink, tip * step(p.y, -gap));
        ink = max(ink, thinH * step(abs(p.x), gap * 2.0));
    } else if (style == 6) {                 // lit red centre dot, hash marks
        ink = max(thinH, thinV) * step(R * 0.05, length(p));
        for (int i = -5; i <= 5; ++i) {
            if (i == 0) continue;
            float k = float(i) * R * 0.15;
            float len = (i % 2 == 0) ? R * 0.05 : R * 0.028;
            ink = max(ink, cover(box(p, vec2(k, 0.0), vec2(t, len))));
            ink = max(ink, cover(box(p, vec2(0.0, k), vec2(len, t))));
        }
    } else {                                 // stadia brackets and a grid of ticks
        ink = max(thinH, thinV);
        for (int i = 1; i <= 9; ++i) {
            float k = float(i) * R * 0.1;
            float len = R * 0.015;
            ink = max(ink, cover(box(p, vec2(k, 0.0), vec2(t, len))));
            ink = max(ink, cover(box(p, vec2(-k, 0.0), vec2(t, len))));
            ink = max(ink, cover(box(p, vec2(0.0, -k), vec2(len, t))));
        }
        ink = max(ink, cover(abs(box(p, vec2(0.0), vec2(R * 0.3, R * 0.2))) - t) * step(R * 0.22, abs(p.x)));
    }
    return ink;
}

vec4 scope(vec2 px, vec2 size, int style) {
    float R = min(size.x, size.y) * 0.47;
    vec2 p = vec2(px.x, -px.y);
    float r = length(p);
    float outside = smoothstep(R - 1.5, R + 1.5, r);
    // Lens edge: a dark ring that fades inward, then the tube is black.
    float ring = smoothstep(R * 0.8, R, r) * 0.55;
    float ink = reticle(p, R, style) * (1.0 - outside);
    vec3 col = vec3(0.0);
    if (style == 6) col = mix(col, vec3(1.0, 0.1, 0.05), cover(length(p) - R * 0.018));
    float a = max(max(outside, ring), ink);
    if (style == 6) a = max(a, cover(length(p) - R * 0.018));
    return vec4(col, a);
}

// Signed distance to a five-pointed star of outer radius r, point up; rf sets how deep the notches are.
float star5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

// The theme's card: the quad is grown by the shadow's reach on every side.
// Variant 0 raised, 1 sunken, 2 a button (state in uExtra.w), 3 a coin.
vec4 panel(vec2 px, vec2 size, vec3 base) {
    float reach = uExtra.y;
    vec2 halfSize = size * 0.5 - reach;
    float r = min(uExtra.x, min(halfSize.x, halfSize.y));
    float d = box(px, vec2(0.0), halfSize - r) - r;
    float bodyA = cover(d);
    float t = clamp((px.y + halfSize.y) / max(1.0, 2.0 * halfSize.y), 0.0, 1.0);  // 0 at the top
    vec3 top, bottom, edge;
    if (uVariant == 1) {
        top = base * 0.65;
        bottom = base * 1.1 + 0.02;
        edge = mix(base * 0.4, base * 1.6 + 0.06, t);
    } else {
        top = mix(base, vec3(1.0), 0.14);
        bottom = base * 0.7;
        edge = mix(mix(base, vec3(1.0), 0.45), base * 0.5, t);
    }
    vec3 body = mix(top, bottom, t);
    if (uVariant >= 2) body += vec3(0.06) * (1.0 - smoothstep(0.42, 0.5, t));  // gloss on the upper half
    vec3 col = mix(edge, body, cover(d + uExtra.z));
    float state = uExtra.w;
    if (state > 2.5) {
        float g = dot(col, vec3(0.3, 0.59, 0.11));
        col = mix(vec3(g), col, 0.2) * 0.75;
    } else if (state > 1.5) {
        col *= 0.75;
    } else if (state > 0.5) {
        col = min(col * 1.15 + 0.04, vec3(1.0));
    }
    float shade = 0.0;
    if (reach > 0.5) {
        float ds = box(px - vec2(0.0, reach * 0.35), vec2(0.0), halfSize - r) - r;
        shade = (1.0 - smoothstep(-reach * 0.4, reach * 0.65, ds)) * 0.55;
    }
    float a = bodyA + shade * (1.0 - bodyA);
    return vec4(col * (bodyA / max(a, 1e-4)), a);
}

float rifle(vec2 uv) {
    // Side view, muzzle to the right; uv y down.
    vec2 p = vec2(uv.x, 1.0 - uv.y) * vec2(10.0, 3.0);
    float d = box(p, vec2(1.3, 1.2), vec2(1.1, 0.35));                   // stock
    d = min(d, box(p, vec2(0.55, 0.95), vec2(0.35, 0.45)));               // butt
    d = min(d, box(p, vec2(3.6, 1.35), vec2(1.4, 0.22)));                 // action and fore-end
    d = min(d, box(p, vec2(7.0, 1.42), vec2(2.6, 0.07)));                 // barrel
    d = min(d, box(p, vec2(9.5, 1.42), vec2(0.15, 0.12)));                // muzzle brake
    d = min(d, box(p, vec2(3.6, 1.95), vec2(1.2, 0.14)));                 // scope tube
    d = min(d, box(p, vec2(4.9, 1.95), vec2(0.25, 0.2)));                 // objective
    d = min(d, box(p, vec2(2.3, 1.95), vec2(0.15, 0.17)));                // eyepiece
    d = min(d, box(p, vec2(3.0, 0.8), vec2(0.18, 0.3)));                  // magazine
    d = min(d, box(p, vec2(2.2, 0.75), vec2(0.12, 0.35)));                // grip
    return clamp(0.5 - d * 30.0, 0.0, 1.0);
}

// The reward wheel's parts (variant: WheelPart), px from the centre, y down.
vec4 wheel(vec2 p, vec2 size, vec3 base) {
    float R = min(size.x, size.y) * 0.5 - 1.0;
    float r = length(p);
    if (uVariant == 0) {
        // A wedge from the top clockwise through uFill of a turn: its edges
        // antialiased and lit, the face deepening toward the hub.
        float span = uFill * 2.0 * PI;
        float d = max(max(-p.x, dot(p, vec2(cos(span), sin(span)))), r - R);
        vec3 face = base * (0.72 + 0.36 * r / R);
        vec3 lit = min(base * 1.3 + 0.16, vec3(1.0));
        return vec4(mix(lit, face, cover(d + max(1.5, R * 0.012))), cover(d));
    }
    if (uVariant == 1) {
        // The rim: a bevelled ring lit from above, with a stud every sixteenth of a turn.
        float inner = R * 0.9;
        float t = clamp((r - inner) / (R - inner), 0.0, 1.0);
        vec3 col = base * (0.55 + 0.6 * sin(t * PI)) * (1.15 - 0.4 * (p.y / R * 0.5 + 0.5));
        float ang = atan(p.x, -p.y);
        float k = floor(ang / (PI / 8.0) + 0.5) * (PI / 8.0);
        vec2 stud = vec2(sin(k), -cos(k)) * (inner + R) * 0.5;
        col = mix(col, vec3(1.0, 0.95, 0.8), cover(length(p - stud) - (R - inner) * 0.22));
        return vec4(col, cover(r - R) * cover(inner - r));
    }
    if (uVariant == 2) {
        // The hub: a domed cap, lit from the upper left, with a dark edge.
        float light = 1.0 - clamp(length(p - vec2(-0.35, -0.4) * R) / (1.6 * R), 0.0, 1.0);
        vec3 col = base * (0.55 + 0.8 * light);
        col = mix(base * 0.4, col, cover(r - R + max(1.5, R * 0.08)));
        return vec4(col, cover(r - R));
    }
    // The pointer: a triangle pointing down into the wheel, outlined dark.
    vec2 h = size * 0.5 - 1.0;
    float d = max(-(p.y + h.y), dot(vec2(abs(p.x), p.y) - vec2(h.x, -h.y), normalize(vec2(2.0 * h.y, h.x))));
    vec3 col = base * (1.15 - 0.35 * (p.y / h.y * 0.5 + 0.5));
    col = mix(base * 0.35, col, cover(d + max(1.5, h.x * 0.12)));
    return vec4(col, cover(d));
}

void main() {
    vec2 size = uRect.zw;
    vec2 px = (vUv - 0.5) * size;            // pixels from the centre, y down
    // Fill: what part of the image shows.
    if (uFillMethod == 1 && vUv.x > uFill) discard;
    if (uFillMethod == 2 && 1.0 - vUv.y > uFill) discard;
    if (uFillMethod == 3) {
        float ang = atan(px.x, -px.y);       // 0 at the top, clockwise
        if (ang < 0.0) ang += 2.0 * PI;
        if (ang > uFill * 2.0 * PI) discard;
    }
    vec4 c = uColor;
    float a = 1.0;
    if (uShape == 1) {
        float r = min(min(size.x, size.y) * 0.25, 14.0);
        float d = box(px, vec2(0.0), size * 0.5 - r) - r;
        a = cover(d);
        c.rgb *= 1.06 - 0.12 * vUv.y;        // a little light from above
        c.rgb = mix(c.rgb * 0.7, c.rgb, cover(d + 2.0));
    } else if (uShape == 2) {
        a = cover(length(px) - min(size.x, size.y) * 0.5);
    } else if (uShape == 3) {
        float R = min(size.x, size.y) * 0.5;
        float r = length(px);
        float ang = atan(px.x, -px.y) / (2.0 * PI) + 0.5;
        a = cover(abs(r - R * 0.78) - R * 0.14) * (0.15 + 0.85 * ang);
    } else if (uShape == 4) {
        vec4 s = scope(px, size, uVariant);
        c = vec4(s.rgb * c.rgb, c.a);
        a = s.a;
    } else if (uShape == 5) {
        a = rifle(vUv);
    } else if (uShape == 6) {
        float R = min(size.x, size.y) * 0.5;
        float d = star5(vec2(px.x, -px.y - R * 0.06), R * 0.98, 0.45);
        a = cover(d);
        c.rgb *= 1.15 - 0.3 * vUv.y;                                        // lit from above
        c.rgb = mix(c.rgb * 0.62, c.rgb, cover(d + max(1.0, R * 0.08)));   // a darker rim
    } else if (uShape == 7 && uVariant == 1) {
        // The menus' backdrop: dusk over the town, a warm glow low in the middle.
        vec3 sky = mix(vec3(0.16, 0.22, 0.32), vec3(0.04, 0.05, 0.08), vUv.y);
        float glow = 1.0 - smoothstep(0.0, 0.9, length((vUv - vec2(0.5, 0.95)) * vec2(1.0, 1.6)));
        c.rgb *= sky + vec3(0.22, 0.12, 0.04) * glow;
    } else if (uShape == 7) {
        vec2 q = vUv * 2.0 - 1.0;
        a = smoothstep(0.45, 1.25, length(q));
    } else if (uShape == 8) {
        float t = max(1.0, min(size.x, size.y) * 0.04);
        float gap = min(size.x, size.y) * 0.15;
        a = max(cover(abs(px.y) - t) * step(gap, abs(px.x)), cover(abs(px.x) - t) * step(gap, abs(px.y)));
    } else if (uShape == 9) {
        vec4 p = panel(px, size, c.rgb);
        c.rgb = p.rgb;
        a = p.a;
    } else if (uShape == 10) {
        float r = min(size.x, size.y) * 0.5;
        a = cover(box(px, vec2(0.0), size * 0.5 - r) - r);
        float across = size.x >= size.y ? vUv.y : vUv.x;
        c.rgb = c.rgb * (1.1 - 0.3 * across) + vec3(0.14) * (1.0 - smoothstep(0.3, 0.45, across));
    } else if (uShape == 14) {
        vec4 w = wheel(px, size, c.rgb);
        c.rgb = w.rgb;
        a = w.a;
    } else if (uShape == 13) {
        vec2 q = abs(px);
        float R = min(size.x, size.y) * 0.5;
        float along = (q.x + q.y) * 0.7071, across = abs(q.x - q.y) * 0.7071;
        a = cover(across - max(1.0, R * 0.09)) * step(R * 0.38, along) * step(along, R * 0.95);
    }
    a *= c.a;
    // The same scope stacked n times, blended once: what n layers of it leave.
    if (uShape == 4 && uLayers > 1.5) a = 1.0 - pow(1.0 - a, uLayers);
    if (a <= 0.002) discard;
    frag = vec4(c.rgb, a);
})";

// A picture premultiplied by its coverage (filtered, its edges keep their
// colour), tinted, with the image fills.
constexpr const char* kPictureFs = R"(
in vec2 vUv;
uniform vec4 uRect;
uniform vec4 uColor;
uniform sampler2D uPicture;
uniform int uFillMethod;
uniform float uFill;
out vec4 frag;
void main() {
    if (uFillMethod == 1 && vUv.x > uFill) discard;
    if (uFillMethod == 2 && 1.0 - vUv.y > uFill) discard;
    vec4 t = texture(uPicture, vUv);
    if (t.a <= 0.002) discard;
    frag = vec4(t.rgb / t.a, t.a) * uColor;
})";

// A scope's lens as it was drawn once into a texture of its own size, copied
// texel for texel over the tiles that are not clear glass (the tube, the
// ring, the reticle's lines): the reticle's distances and rings cost the
// rasteriser more than a whole low-quality town under the lens.
constexpr const char* kLensFs = R"(
in vec2 vUv;
uniform sampler2D uLens;
out vec4 frag;
void main() { frag = texture(uLens, vec2(vUv.x, 1.0 - vUv.y)); })";

// The lowered world, stretched: the window's pixel centres read the texture
// at the same place of the picture.
constexpr const char* kWorldFs = R"(
in vec2 vUv;
uniform sampler2D uWorld;
out vec4 frag;
void main() { frag = texture(uWorld, vec2(vUv.x, 1.0 - vUv.y)); })";

// The glass of a lens and its darkened edge, as an octagon round the circle
// of `uGlass` pixels: the corners of the lens square outside it are the
// tube's black (see scope(), whose glass is 0.47 of the square).
constexpr const char* kGlassVs = R"(
uniform vec4 uRect;  // the lens square in window pixels
uniform vec2 uWindow;
uniform float uGlass;
out vec2 vUv;
void main() {
    // Six triangles fanned from the first corner.
    int k = gl_VertexID % 3 == 0 ? 0 : gl_VertexID / 3 + gl_VertexID % 3;
    float angle = (float(k) + 0.5) * 0.7853982;
    vec2 halfSize = uRect.zw * 0.5;
    vec2 c = clamp(vec2(cos(angle), sin(angle)) * (uGlass / 0.9238795), -halfSize, halfSize);
    vUv = (c + halfSize) / uRect.zw;
    vec2 p = uRect.xy + halfSize + c;
    gl_Position = vec4(p.x / uWindow.x * 2.0 - 1.0, 1.0 - p.y / uWindow.y * 2.0, 0.0, 1.0);
})";
// Has to equal the 0.47 in scope() above. drawLens sizes the octagon from it and glassShownThrough
// reports it: a lens 1000 pixels wide has a glass radius of 470, plus 2 pixels for the blurred
// edge, which ends 1.5 pixels past the radius. With a smaller value here the octagon would cut
// into the visible glass.
constexpr float kGlassOfLens = 0.47f;

// The lens over the stretched world in one pass: what blending the lens over
// the world's pixels gives, without writing them first.
constexpr const char* kLensOverWorldFs = R"(
in vec2 vUv;
uniform sampler2D uLens;
uniform sampler2D uWorld;
uniform vec2 uWindow;
out vec4 frag;
void main() {
    vec4 lens = texture(uLens, vec2(vUv.x, 1.0 - vUv.y));
    vec4 world = texture(uWorld, gl_FragCoord.xy / uWindow);
    frag = vec4(mix(world.rgb, lens.rgb, lens.a), lens.a + world.a * (1.0 - lens.a));
})";

// Of the picture's half width or height, what the portrait leaves free round the rifle.
constexpr float kRifleMargin = 0.04f;

// Takes corners already in window pixels, y down. The text program and the lens ink program both
// use it, and the three attribute locations are the ones drawTextVertices fills.
constexpr const char* kTextVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uWindow;
out vec2 vUv; out vec4 vColor;
void main() {
    vUv = aUv; vColor = aColor;
    gl_Position = vec4(aPos.x / uWindow.x * 2.0 - 1.0, 1.0 - aPos.y / uWindow.y * 2.0, 0.0, 1.0);
})";

// The atlas's red channel is the glyph's coverage. It scales the alpha alone, so a half-covered
// edge keeps the full text colour and blending does the rest.
constexpr const char* kTextFs = R"(
in vec2 vUv; in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 frag;
void main() {
    float a = texture(uAtlas, vUv).r * vColor.a;
    if (a <= 0.002) discard;
    frag = vec4(vColor.rgb, a);
})";

// Uploaded as it lies in memory: position at byte 0, atlas coordinates at 8, colour at 16.
// drawTextVertices writes these offsets out as numbers, so a new or moved field needs them changed
// too.
struct TextVertex {
    Vec2 pos, uv;
    Vec4 color;
};

// Triangles of text vertices (window pixels, atlas or lens coordinates), with
// the program that reads them in use.
void drawTextVertices(GLuint vbo, const std::vector<TextVertex>& verts) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Gives the buffer new storage for this batch, so text, icons and lens ink can share the one
    // buffer within a frame without overwriting vertices of an earlier draw still in progress.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(TextVertex)), verts.data(),
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<void*>(16));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    // The shape quads use the same vertex array and take their corners from gl_VertexID. Left
    // enabled, these attributes would make those draws fetch from the text buffer as well.
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
}

// substr cuts its count to what is there, so a text shorter than the prefix just compares unequal.
bool startsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}

}  // namespace

// Maps a sprite name to the shape that stands for it, with the first match winning. Numbered names
// carry their digit as the variant: "scope3" gives Scope with variant 3, "gun4" gives Rifle with
// variant 4, and plain "rifle" has variant 0, which drawRiflePicture takes as no portrait. A name
// outside the ranges, such as "scope8", falls through to the later tests. An empty name is a plain
// rectangle, and one that nothing recognises a rounded box.
SpriteLook spriteShapeFor(std::string_view n) {
    if (n.empty()) return {SpriteShape::Rect, 0};
    if (startsWith(n, "scope") && n.size() == 6 && n[5] >= '0' && n[5] <= '7')
        return {SpriteShape::Scope, n[5] - '0'};
    if (n == "circle" || n == "dot" || n == "knob" || n == "handle") return {SpriteShape::Disc, 0};
    if (n == "spinner" || n == "loading") return {SpriteShape::Spinner, 0};
    if (n == "rifle" || (startsWith(n, "gun") && n.size() == 4 && n[3] >= '1' && n[3] <= '9'))
        return {SpriteShape::Rifle, n.size() == 4 ? n[3] - '0' : 0};
    if (n == "star") return {SpriteShape::Star, 0};
    if (n == "vignette" || n == "blood_overlay") return {SpriteShape::Vignette, 0};
    if (n == "backdrop") return {SpriteShape::Vignette, 1};
    if (n == "crosshair") return {SpriteShape::Crosshair, 0};
    if (n == "panel") return {SpriteShape::Panel, kRaised};
    if (n == "inset") return {SpriteShape::Panel, kSunken};
    if (n == "button") return {SpriteShape::Panel, kButtonFace};
    if (n == "bar") return {SpriteShape::Bar, 0};
    if (n == "hitmarker") return {SpriteShape::Marker, 0};
    if (n == "wedge") return {SpriteShape::Wheel, kWedge};
    if (n == "wheelrim") return {SpriteShape::Wheel, kWheelRim};
    if (n == "wheelhub") return {SpriteShape::Wheel, kWheelHub};
    if (n == "pointer") return {SpriteShape::Wheel, kWheelPointer};
    // An icon name the theme does not know is not an error here: it goes on to the badge lookup
    // and then to the rounded box.
    if (startsWith(n, "icon:"))
        if (auto g = theme::iconGlyph(n.substr(5))) return {SpriteShape::Icon, 0, *g};
    // The look carries the badge's glyph but not its colours; drawImage looks the badge up again
    // by the same name to get those.
    if (auto b = theme::badgeFor(n)) return {SpriteShape::Badge, kCoin, b->glyph};
    return {SpriteShape::Rounded, 0};
}

// Deletes textures and a framebuffer, so the GL context they were made in has to be current. A
// rifle entry may be 0, recorded when its portrait could not be made; the lens names may be 0 too
// if no lens was ever drawn, and OpenGL ignores deleting those.
UiRenderer::~UiRenderer() {
    for (auto& [id, picture] : rifles_)
        if (picture) glDeleteTextures(1, &picture);
    glDeleteTextures(1, &lensCache_.texture);
    glDeleteFramebuffers(1, &lensCache_.target);
}

// Stops at the first program that does not build and returns false. A missing font does not fail
// it: fontOk_ stays false and textQuads and drawIcon then draw nothing. On success the error text
// is overwritten with what the font loading reported, so a caller has to go by the result and not
// by whether the text is empty.
bool UiRenderer::init(std::string* error) {
    if (!shape_.build("ui shape", kShapeVs, kShapeFs, error)) return false;
    if (!text_.build("ui text", kTextVs, kTextFs, error)) return false;
    if (!picture_.build("ui picture", kShapeVs, kPictureFs, error)) return false;
    if (!lensInk_.build("ui lens ink", kTextVs, kLensFs, error)) return false;
    if (!world_.build("ui world", kShapeVs, kWorldFs, error)) return false;
    if (!lensOverWorld_.build("ui lens over world", kGlassVs, kLensOverWorldFs, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &textVbo_);
    std::string fontError;
    fontOk_ = font_.loadGameFaces(&fontError);
    if (error) *error = fontError;  // without a face texts will not show; everything else does
    return true;
}

Vec4 UiRenderer::buttonTint(const Object& o) {
    // A button tints its own image: darker while held, faded while disabled.
    // (A themed button face shows its state itself: see stateOf.)
    if (const auto* b = o.get<Button>()) {
        // Tested before the button's state: a Panel face gets its state through stateOf and the
        // shader, and would be darkened twice if it were tinted here as well.
        if (const Image* img = o.get<Image>(); img && spriteShapeFor(img->sprite).shape == SpriteShape::Panel)
            return Vec4(1);
        if (!b->interactable) return Vec4(0.78f, 0.78f, 0.78f, 0.5f);
        if (b->pressedLook) return Vec4(0.78f, 0.78f, 0.78f, 1);
    }
    return Vec4(1);
}

// Returns a program compiled for this one look, building it on first use; that first quad pays for
// the compile. A look whose build fails is stored as null, so it is not compiled again for later
// quads, and the general shape_ is returned in its place. The programs live on the heap, so
// current_ stays valid while the map grows.
ShaderProgram& UiRenderer::shapeFor(const Quad& q) {
    int shape = static_cast<int>(q.look.shape), variant = q.look.variant, fill = q.fillMethod;
    // Packs the look into one number: shape 4, variant 6, fill 0 gives (64 + 6) * 8 = 560. Keys
    // stay distinct as long as variants are below 16 and fill methods below 8; larger ones would
    // hand a quad another look's program.
    int key = (shape * 16 + variant) * 8 + fill;
    auto it = looks_.find(key);
    if (it == looks_.end()) {
        auto p = std::make_unique<ShaderProgram>();
        std::string fs = "#define SHAPE " + std::to_string(shape) + "\n#define VARIANT " +
                         std::to_string(variant) + "\n#define FILL " + std::to_string(fill) + "\n" + kShapeFs;
        std::string error;
        if (!p->build("ui shape", kShapeVs, fs, &error)) p.reset();  // the general one draws it
        it = looks_.emplace(key, std::move(p)).first;
    }
    return it->second ? *it->second : shape_;
}

// Draws one quad with the program for its look. The other uniforms are set on each call because a
// program keeps the values of its last quad, which may have been a different widget.
void UiRenderer::drawQuad(const Quad& q) {
    ShaderProgram& p = shapeFor(q);
    // uWindow is sent just when the program changes. Code that alters window_, or puts another
    // program in use, has to set current_ to null first, or the next quad keeps the old window
    // size or goes to the wrong program.
    if (&p != current_) {
        p.use();
        p.set("uWindow", window_);
        current_ = &p;
    }
    p.set("uRect", Vec4(q.rect.x, q.rect.y, q.rect.w, q.rect.h));
    p.set("uColor", q.color);
    p.set("uShape", static_cast<int>(q.look.shape));
    p.set("uVariant", q.look.variant);
    p.set("uFillMethod", q.fillMethod);
    p.set("uFill", std::clamp(q.fill, 0.f, 1.f));
    p.set("uRotation", glm::radians(q.rotation));
    p.set("uPart", q.part);
    p.set("uLayers", static_cast<float>(q.layers));
    p.set("uExtra", q.extra);
    // Six vertices with no vertex data: the vertex shader makes two triangles out of gl_VertexID,
    // so vao_ has to be bound but needs no buffer.
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

// Returns the texture with a gun's portrait, making it on the first request: the theme's builder
// fills a temporary scene, takeRiflePicture renders it and the pixels become a mip-mapped texture.
// Returns 0 if there is no builder, the scene renderer does not start or the picture comes back
// empty. The builder has to be in place before a gun is first asked for, since the answer is kept.
GLuint UiRenderer::riflePicture(int gunId) {
    if (auto it = rifles_.find(gunId); it != rifles_.end()) return it->second;
    GLuint picture = 0;
    const auto& lay = theme::rifleSceneBuilder();
    if (lay && !rifleCamera_) {
        rifleCamera_ = std::make_unique<SceneRenderer>();
        std::string why;
        // Dropped when it fails to start, so the pointer is non-null just when the renderer can be
        // used. The next gun without an entry tries again.
        if (!rifleCamera_->init(&why)) rifleCamera_.reset();
    }
    if (lay && rifleCamera_) {
        Scene scene("RiflePicture", -1);
        lay(scene, gunId);
        std::vector<uint8_t> pixels = takeRiflePicture(scene);
        if (!pixels.empty()) {
            glGenTextures(1, &picture);
            glBindTexture(GL_TEXTURE_2D, picture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kRiflePictureW, kRiflePictureH, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, pixels.data());
            // The strip's cards show it a tenth of its size: mip-maps keep it smooth there.
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
    }
    // A failure is stored as 0 too. Without that entry the gun would be rendered again each time
    // it is drawn, and riflePicturesPending would never come to an end.
    rifles_[gunId] = picture;
    return picture;
}

// Renders the scene off-screen, larger than the portrait by the supersampling factor, once for
// each directional light, and has composeRiflePicture make the final pixels. Returns an empty
// vector when there is no enabled camera, nothing with a mesh, or no complete framebuffer. It
// changes the scene's camera, lights and environment and does not put them back, so it needs a
// scene made for the purpose.
std::vector<uint8_t> UiRenderer::takeRiflePicture(Scene& scene) {
    // The portrait camera is turned by the scene; here it is moved so that
    // the model fills the picture.
    Camera* cam = nullptr;
    for (Camera* c : scene.findComponents<Camera>())
        if (c->enabled()) cam = c;
    // Collected before the first pass. The passes switch lights on and off, so a search by
    // enabled() later on would miss the ones that are off at that moment.
    std::vector<Light*> lights;
    for (Light* l : scene.findComponents<Light>())
        if (l->enabled() && l->kind == Light::Kind::Directional) lights.push_back(l);
    std::vector<Vec3> corners = meshCorners(scene);
    if (!cam || corners.empty()) return {};
    constexpr int ss = kRiflePictureSupersample;
    constexpr int bigW = kRiflePictureW * ss, bigH = kRiflePictureH * ss;
    // The background has to be one flat colour over the whole target, since it is what tells the
    // rifle from the empty space around it. A sky, a depth-only clear or a smaller viewport would
    // break that.
    cam->sky = false;
    cam->clearDepthOnly = false;
    cam->viewport = Vec4(0, 0, 1, 1);
    cam->transform().setPosition(framedCameraPosition(corners, cam->transform().rotation(), cam->fieldOfView,
                                                      static_cast<float>(kRiflePictureW) / kRiflePictureH,
                                                      kRifleMargin));
    Environment& env = scene.system<Environment>();
    env.fog = false;
    const Color ambient = env.ambient;

    // Remembered because this can run in the middle of a UI frame, called from drawRiflePicture.
    // The widgets after it must go on landing in the caller's framebuffer with the caller's
    // viewport.
    GLint fbo = 0, viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLuint target = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &target);
    glGenRenderbuffers(1, &colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, bigW, bigH);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, bigW, bigH);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    std::vector<uint8_t> picture;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        RenderQuality q = renderQuality(2);
        q.shadowMapSize = 0;
        // One light at a time; the ambient light only with the first.
        auto render = [&](size_t light, Color background) {
            // Switches on the light with the index `light` and no other of the list. With no
            // directional light at all the loop does nothing, and the two passes numbered 0 show
            // the scene by its ambient light.
            for (size_t i = 0; i < lights.size(); ++i) lights[i]->setEnabled(i == light);
            env.ambient = light == 0 ? ambient : Color{0, 0, 0, 1};
            cam->background = background;
            glViewport(0, 0, bigW, bigH);
            rifleCamera_->draw({&scene}, Vec2(bigW, bigH), q);
            std::vector<uint8_t> pixels(static_cast<size_t>(bigW) * bigH * 4, 0);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, bigW, bigH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            return pixels;
        };
        std::vector<uint8_t> onBlack = render(0, Color{0, 0, 0, 1});
        // The same light as the pass before, on white in place of black. A pixel the model covers
        // fully comes out the same in both, an empty one is black in one and white in the other,
        // and an edge pixel lies between; the difference tells the coverage.
        std::vector<uint8_t> onWhite = render(0, Color{1, 1, 1, 1});
        std::vector<std::vector<uint8_t>> more;
        for (size_t i = 1; i < lights.size(); ++i) more.push_back(render(i, Color{0, 0, 0, 1}));
        picture = composeRiflePicture(onBlack, onWhite, more, kRiflePictureW, kRiflePictureH, ss);
    }
    // From here on the code runs whether or not the framebuffer was complete, so the temporary
    // objects are freed and the caller's binding and viewport come back either way.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(fbo));
    glDeleteFramebuffers(1, &target);
    glDeleteRenderbuffers(1, &colour);
    glDeleteRenderbuffers(1, &depth);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // Rendering a scene uses programs, a vertex array and depth and blend settings of its own; the
    // widgets still to be drawn rely on these being set back.
    useUiState();  // back to the UI's state
    return picture;
}

// The 9 stands for the variants "gun1" to "gun9", the same range makeNextRiflePicture counts
// through. An entry of 0 for a failed portrait counts as done. Without a scene builder nothing is
// pending.
bool UiRenderer::riflePicturesPending() const {
    return theme::rifleSceneBuilder() && rifles_.size() < 9;
}

// Makes at most one portrait a call, the lowest id without an entry. draw calls it once at the end
// of a frame, so nine portraits are spread over nine frames in place of one long stall. A gun that
// has to be shown sooner is made on demand by drawRiflePicture.
void UiRenderer::makeNextRiflePicture() {
    if (!riflePicturesPending()) return;
    for (int id = 1; id <= 9; ++id)
        if (!rifles_.count(id)) return void(riflePicture(id));
}

// Returns false when the sprite names no numbered gun or its portrait could not be made; drawImage
// then falls back to the side view in the shape shader.
bool UiRenderer::drawRiflePicture(const Quad& q) {
    GLuint picture = q.look.variant >= 1 ? riflePicture(q.look.variant) : 0;
    if (!picture) return false;
    // As large as fits, in the picture's own proportions.
    float s = std::min(q.rect.w / kRiflePictureW, q.rect.h / kRiflePictureH);
    float w = kRiflePictureW * s, h = kRiflePictureH * s;
    picture_.use();
    picture_.set("uWindow", window_);
    picture_.set("uRect", Vec4(q.rect.x + (q.rect.w - w) / 2, q.rect.y + (q.rect.h - h) / 2, w, h));
    picture_.set("uColor", q.color);
    picture_.set("uRotation", 0.f);
    picture_.set("uPart", Vec4(0, 0, 1, 1));
    picture_.set("uFillMethod", q.fillMethod);
    picture_.set("uFill", std::clamp(q.fill, 0.f, 1.f));
    picture_.set("uPicture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    // picture_ is the program in use now, and drawQuad does not know it. Forgetting the remembered
    // one makes the next quad call use() again.
    current_ = nullptr;
    return true;
}

// The order of the tests is the priority: a disabled button shows as disabled even while held or
// under the mouse, and a held one as pressed. The result travels as a number in uExtra.w, where
// panel() compares it with 0.5, 1.5 and 2.5, so normal, hover, pressed and disabled have to stay
// in that rising order. hovered_ is worked out once at the start of draw.
int UiRenderer::stateOf(const Object& o) const {
    const Button* b = o.get<Button>();
    if (!b) return kNormal;
    if (!b->interactable) return kDisabled;
    if (b->pressedLook) return kPressed;
    return &o == hovered_ ? kHover : kNormal;
}

// Works on its own copy of the quad, because it moves and grows the rectangle. `ppu` turns the
// theme's sizes from reference units into window pixels.
void UiRenderer::drawPanel(Quad q, float ppu, int state) {
    // Grown by the shadow's reach; a pressed button sinks and its shadow shrinks.
    float reach =
        q.look.variant == kSunken ? 0.f : theme::kShadow * ppu * (q.look.variant == kCoin ? 0.4f : 1.f);
    // Far larger than a coin: panel() cuts the radius down to half the body's shorter side, which
    // makes a square body a full circle at whatever size it has.
    float radius = q.look.variant == kCoin ? 1e4f : theme::kRadius * ppu;
    if (q.look.variant == kButtonFace) radius = std::min(radius, q.rect.h * 0.5f);
    if (state == kPressed) {
        q.rect.y += 2 * ppu;
        reach *= 0.4f;
    }
    q.extra = Vec4(radius, reach, std::max(1.f, theme::kBorderWidth * ppu), static_cast<float>(state));
    // The shader takes the reach off again to find the body. A 100 x 40 panel with a reach of 10
    // becomes a 120 x 60 quad, and half of that less 10 is 50 x 20, the half size of the panel.
    // uExtra.y and this growth must therefore use the same reach.
    q.rect = Rect{q.rect.x - reach, q.rect.y - reach, q.rect.w + 2 * reach, q.rect.h + 2 * reach};
    drawQuad(q);
}

void UiRenderer::drawIcon(const Rect& r, char32_t glyph, Vec4 color) {
    // The icon's ink, centred in the rectangle and as large as its short side allows.
    if (!fontOk_ || !font_.hasIcons()) return;
    // Asks for a size 1.2 times the short side, within 4 to 256 pixels: a 50-pixel square asks for
    // 60. The glyph's ink may come out larger than the square, and `fit` below takes care of that.
    int px = std::clamp(static_cast<int>(std::lround(std::min(r.w, r.h) * 1.2f)), 4, 256);
    const Font::Glyph& g = font_.glyph(glyph, px, false);
    if (g.width == 0) return;
    // Shrinks and never enlarges: ink 56 pixels wide in a 50-pixel square is drawn at 50/56 of its
    // size, and ink of 40 stays at 40. The division cannot be by zero, as glyphs without width
    // have returned already.
    float fit = std::min(1.f, std::min(r.w, r.h) / static_cast<float>(std::max(g.width, g.height)));
    float w = static_cast<float>(g.width) * fit, h = static_cast<float>(g.height) * fit;
    GlyphQuad q{Rect{std::round(r.x + (r.w - w) / 2), std::round(r.y + (r.h - h) / 2), w, h}, g.uv, color, 0};
    drawGlyphs({q});
}

// Tells whether draw would paint something for this node, which decides when the world has to be
// in place beneath. The component kinds listed here must match the ones draw paints: one missing
// here would be painted first and then covered by the world. An enabled component counts even if
// its text is empty.
bool UiRenderer::drawsAnything(const UiNode& n) {
    if (n.rect.w <= 0 || n.rect.h <= 0) return false;
    const Object& o = *n.object;
    auto on = [](const auto* c) { return c && c->enabled(); };
    return on(o.get<Image>()) || on(o.get<Slider>()) || on(o.get<Scrollbar>()) || on(o.get<Text>()) ||
           on(o.get<InputField>());
}

// Tells whether `next` can be folded into the scope of `n` as one more layer. The merged layers
// are one quad repeated, so sprite, rectangle, fill method, tinted colour and rotation are
// compared for exact equality, with no tolerance.
bool UiRenderer::sameScope(const UiNode& n, const Image& img, const UiNode& next) {
    const Object& o = *next.object;
    const Image* other = o.get<Image>();
    if (!other || !other->enabled() || other->sprite != img.sprite) return false;
    // Nothing else of the next node may draw, or it would go under the merged layer.
    auto on = [](const auto* c) { return c && c->enabled(); };
    if (on(o.get<Slider>()) || on(o.get<Scrollbar>()) || on(o.get<Text>()) || on(o.get<InputField>()))
        return false;
    const Rect &a = n.rect, &b = next.rect;
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && other->fillMethod == img.fillMethod &&
           toVec4(other->color) * buttonTint(o) == toVec4(img.color) * buttonTint(*n.object) &&
           o.transform().eulerAngles().z == n.object->transform().eulerAngles().z;
}

// Splits an upright, unfilled scope into black surroundings and a square lens in the middle. In a
// 1920 x 1080 rectangle the lens takes 1080 x 1080 and runs from 0.21875 to 0.78125 across, which
// leaves a bar of 420 pixels at either side.
void UiRenderer::drawScope(const Quad& q) {
    // The tube outside the square round the lens is plain black: drawn as
    // flat bars (or cleared), so the reticle's shader runs only over the lens square.
    const Rect& r = q.rect;
    float side = std::min(r.w, r.h);
    Vec4 lens = lensPart(r);
    if (pendingWorld_) {
        // The first layer, over nothing drawn yet: the tube is one clear to
        // black, and the world is drawn with the lens.
        const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
        // glClear obeys the scissor box, so it is switched off for the clear and restored as it
        // was; otherwise parts of the tube could keep old pixels.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        if (scissor) glEnable(GL_SCISSOR_TEST);
    } else {
        Quad bar;
        bar.rect = r;
        bar.color = Vec4(0, 0, 0, q.color.a);
        bar.look = {SpriteShape::Rect, 0};
        // Bars left and right exist where the rectangle is wider than high, bars above and below
        // where it is higher than wide. A square one needs neither.
        if (lens.x > 0) {
            bar.part = Vec4(0, 0, lens.x, 1);
            drawQuad(bar);
            bar.part = Vec4(lens.z, 0, 1, 1);
            drawQuad(bar);
        }
        if (lens.y > 0) {
            bar.part = Vec4(lens.x, 0, lens.z, lens.y);
            drawQuad(bar);
            bar.part = Vec4(lens.x, lens.w, lens.z, 1);
            drawQuad(bar);
        }
    }
    Quad glass = q;
    glass.part = lens;
    const Rect at{r.x + lens.x * r.w, r.y + lens.y * r.h, side, side};
    drawLens(glass, at);
    // The order matters: drawLens reads pendingWorld_ to choose the combined pass, so it is
    // cleared after that call. redrawTextsUnderLens draws the lens a second time and needs it
    // cleared by then, or the world would be painted over the texts.
    const WorldPicture* world = pendingWorld_;
    pendingWorld_ = nullptr;  // the world was drawn with the lens, if it was still to come
    if (world && !textsUnderLens_.empty()) redrawTextsUnderLens(*world, glass, at);
}

// The combined pass left out the texts that lie before the scope. This repairs the patch they
// cover: a scissor box round their glyphs, and inside it the world, the texts and the lens drawn
// again in that order.
void UiRenderer::redrawTextsUnderLens(const WorldPicture& world, const Quad& glass, const Rect& at) {
    // Only the pixels the glyphs cover, and only within the lens's square:
    // outside it the tube hides them.
    float x0 = at.x + at.w, y0 = at.y + at.h, x1 = at.x, y1 = at.y;
    // The box starts inside out, its left edge at the lens's right and its top at the bottom, so
    // the first glyph sets it. A slanted glyph reaches past its rectangle by shear times height,
    // to the right for a positive shear.
    for (const GlyphQuad& g : textsUnderLens_) {
        float slant = g.shear * g.rect.h;
        x0 = std::min(x0, g.rect.x + std::min(slant, 0.f));
        x1 = std::max(x1, g.rect.x + g.rect.w + std::max(slant, 0.f));
        y0 = std::min(y0, g.rect.y);
        y1 = std::max(y1, g.rect.y + g.rect.h);
    }
    // Rounded outward to whole pixels after clipping to the lens, so a partly covered edge pixel
    // is redrawn too. Texts wholly outside the lens leave a width or height of zero or less, and
    // nothing is drawn.
    Rect ink{std::floor(std::max(x0, at.x)), std::floor(std::max(y0, at.y)), 0, 0};
    ink.w = std::ceil(std::min(x1, at.x + at.w)) - ink.x;
    ink.h = std::ceil(std::min(y1, at.y + at.h)) - ink.y;
    if (ink.w > 0 && ink.h > 0) {
        // glScissor counts from the bottom of the window and the UI from the top: in a window 1080
        // high, ink at y 100 and 40 high starts at 940.
        glScissor(static_cast<GLint>(ink.x), static_cast<GLint>(window_.y - ink.y - ink.h),
                  static_cast<GLsizei>(ink.w), static_cast<GLsizei>(ink.h));
        glEnable(GL_SCISSOR_TEST);
        stretchWorld(world);
        drawGlyphs(textsUnderLens_);
        drawLens(glass, at);  // the world is drawn now: blended, as over any layer
        glDisable(GL_SCISSOR_TEST);
    }
    textsUnderLens_.clear();  // its storage kept for the next frame's texts
}

// Keeps the lens as a square texture and draws the reticle's shader again just when the size,
// variant, number of layers or colour changes. One lens is kept, so two different scopes in the
// same frame would redraw it each time. The cached texture then goes down either together with the
// waiting world or blended over what is there.
void UiRenderer::drawLens(const Quad& glass, const Rect& at) {
    const int side = static_cast<int>(std::lround(at.w));
    LensCache& c = lensCache_;
    bool same = c.texture && c.side == side && c.variant == glass.look.variant && c.layers == glass.layers &&
                c.color == glass.color;
    if (!same) {
        // Drawn once for this size and look: the same quad, squared to the
        // lens, into a texture cleared to clear glass, unblended.
        GLint previous = 0, port[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGetIntegerv(GL_VIEWPORT, port);
        const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
        if (!c.texture) {
            glGenTextures(1, &c.texture);
            glGenFramebuffers(1, &c.target);
        }
        glBindTexture(GL_TEXTURE_2D, c.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The lens is drawn at its own size, with its corner on a whole pixel, so nearest sampling
        // reads exactly one texel for each pixel and the fine reticle lines stay sharp.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, c.target);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c.texture, 0);
        glViewport(0, 0, side, side);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        // With blending on, the alpha would already be applied to the colour in the texture, and
        // applied a second time when the lens is laid over the world.
        glDisable(GL_BLEND);
        Quad square = glass;
        square.rect = Rect{0, 0, static_cast<float>(side), static_cast<float>(side)};
        square.part = Vec4(0, 0, 1, 1);
        // drawQuad takes its pixel space from window_, so that becomes the texture's size for this
        // one quad. current_ is cleared before and after, because uWindow is sent just on a
        // program change: without the first reset the lens would be drawn at the window's scale,
        // without the second the next widgets at the lens's.
        Vec2 window = window_;
        window_ = Vec2(static_cast<float>(side));
        current_ = nullptr;
        drawQuad(square);
        window_ = window;
        current_ = nullptr;
        // findLensInk takes the size from here and reads the pixels back from the bound
        // framebuffer, so the side is set first and the caller's framebuffer is bound again
        // afterwards.
        c.side = side;
        findLensInk(c);
        glEnable(GL_BLEND);
        if (scissor) glEnable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        glViewport(port[0], port[1], port[2], port[3]);
        c.variant = glass.look.variant;
        c.layers = glass.layers;
        c.color = glass.color;
    }
    // Over the world's pixels, or, while the world is still to be drawn
    // (the scope is the first layer), with the world in the same pass.
    // Only the glass's octagon then: the tube round it was cleared to black.
    const Vec2 corner(std::round(at.x), std::round(at.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, c.texture);
    if (pendingWorld_) {
        ShaderProgram& p = lensOverWorld_;
        p.use();
        p.set("uWindow", window_);
        p.set("uRect", Vec4(corner, static_cast<float>(side), static_cast<float>(side)));
        p.set("uLens", 0);
        p.set("uGlass", kGlassOfLens * static_cast<float>(side) + 2.f);  // and its edge's blur
        p.set("uWorld", 1);
        bindWorld(pendingWorld_);
        // The shader has mixed lens and world itself, and its result replaces the pixels. Blending
        // would mix in the black of the clear.
        glDisable(GL_BLEND);
        // Six triangles fanned from one corner make up the octagon.
        glDrawArrays(GL_TRIANGLES, 0, 18);
        glEnable(GL_BLEND);
        bindWorld(nullptr);
    } else {
        drawLensInk(c, corner);
    }
    current_ = nullptr;
}

// Lists the parts of the lens that are not clear, as rectangles of 16-pixel tiles, so that
// drawLensInk can skip the empty glass. The lens's framebuffer has to be bound and c.side set. A
// side of 1080 gives 68 tiles a row, the last one cut to the 8 pixels from 1072 to 1080.
void UiRenderer::findLensInk(LensCache& c) {
    // Read back once for this size and look. The rows come bottom up.
    const int side = c.side;
    std::vector<unsigned char> texels(static_cast<size_t>(side) * side * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    constexpr int kTile = 16;
    const int tiles = (side + kTile - 1) / kTile;
    c.ink.clear();
    std::vector<bool> inked(static_cast<size_t>(tiles));
    for (int row = 0; row < tiles; ++row) {
        std::fill(inked.begin(), inked.end(), false);
        for (int y = row * kTile; y < std::min(side, (row + 1) * kTile); ++y) {
            // Row y counted from the top is row side - 1 - y of the data read back, so the
            // rectangles come out with y down like the rest of the UI.
            const unsigned char* line = &texels[static_cast<size_t>(side - 1 - y) * side * 4];
            // A texel counts as inked when one of its four channels is not 0. Black reticle lines
            // show in the alpha alone, while texels the shader discarded keep the cleared 0 in all
            // four.
            for (int x = 0; x < side; ++x)
                if (line[x * 4] | line[x * 4 + 1] | line[x * 4 + 2] | line[x * 4 + 3])
                    inked[x / kTile] = true;
        }
        // Runs of inked tiles along the row, one rectangle each.
        for (int t = 0; t < tiles;) {
            // Neighbouring inked tiles merge: with tiles 0, 1, 2 and 5 inked, the row gives one
            // rectangle from 0 to 48 and one from 80 to 96. They are stored as left, top, right,
            // bottom in lens pixels.
            if (!inked[static_cast<size_t>(t)]) {
                ++t;
                continue;
            }
            int end = t;
            while (end < tiles && inked[static_cast<size_t>(end)]) ++end;
            c.ink.push_back(
                Vec4(t * kTile, row * kTile, std::min(side, end * kTile), std::min(side, (row + 1) * kTile)));
            t = end;
        }
    }
}

// Needs the lens texture bound to unit 0, blending on and `corner` on whole pixels. With a corner
// at (420, 0), a rectangle from 0 to 48 lands on window pixels 420 to 468 and reads the same
// texels of the lens. The vertex colour is there because the text vertices have one; the lens
// shader does not read it.
void UiRenderer::drawLensInk(const LensCache& c, Vec2 corner) {
    // The lens's texels, as the whole quad would lay them, over its inked rectangles only.
    std::vector<TextVertex> verts;
    verts.reserve(c.ink.size() * 6);
    const float side = static_cast<float>(c.side);
    const Vec4 white(1);
    for (const Vec4& r : c.ink) {
        TextVertex a{corner + Vec2(r.x, r.y), Vec2(r.x, r.y) / side, white};
        TextVertex b{corner + Vec2(r.z, r.y), Vec2(r.z, r.y) / side, white};
        TextVertex d{corner + Vec2(r.z, r.w), Vec2(r.z, r.w) / side, white};
        TextVertex e{corner + Vec2(r.x, r.w), Vec2(r.x, r.w) / side, white};
        verts.insert(verts.end(), {a, b, d, a, d, e});
    }
    if (verts.empty()) return;
    lensInk_.use();
    lensInk_.set("uWindow", window_);
    lensInk_.set("uLens", 0);
    drawTextVertices(textVbo_, verts);
}

// Puts the world on texture unit 1, so that unit 0 stays free for the lens drawn with it. The
// filter is set on each bind because it belongs to the texture, while `blocky` comes with the
// picture handed in. A null world unbinds it.
void UiRenderer::bindWorld(const WorldPicture* world) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, world ? world->texture : 0);
    if (world) {
        const GLint filter = world->blocky ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    // Back to unit 0, so that a later bind does not land on the world's unit by mistake.
    glActiveTexture(GL_TEXTURE0);
}

// Needs pendingWorld_ to be set, and clears it first: that is what keeps the world from being
// drawn a second time over layers already painted.
void UiRenderer::drawWorld() {
    const WorldPicture& w = *pendingWorld_;
    pendingWorld_ = nullptr;
    // Only where it shows: the rest of the window is under opaque layers.
    const Rect& r = w.shown;
    const Rect whole{0, 0, window_.x, window_.y};
    const bool part = r.x > 0 || r.y > 0 || r.x + r.w < whole.w || r.y + r.h < whole.h;
    if (part) {
        // The extra pixel makes up for rounding the origin down. A strip from 10.6 with width 5
        // ends at 15.6; from 10 with width 5 it would stop at 15, with 6 it reaches 16.
        glScissor(static_cast<GLint>(std::floor(r.x)), static_cast<GLint>(std::floor(whole.h - r.y - r.h)),
                  static_cast<GLsizei>(std::ceil(r.w)) + 1, static_cast<GLsizei>(std::ceil(r.h)) + 1);
        glEnable(GL_SCISSOR_TEST);
    }
    stretchWorld(w);
    if (part) glDisable(GL_SCISSOR_TEST);
}

// Covers the whole window and leaves the trimming to a scissor box set by the caller, so the
// picture keeps its place whichever part is drawn. Blending is off because the world replaces what
// was there. It does not touch pendingWorld_, so redrawTextsUnderLens can call it for a world
// drawn already.
void UiRenderer::stretchWorld(const WorldPicture& w) {
    world_.use();
    world_.set("uWindow", window_);
    world_.set("uRect", Vec4(0, 0, window_.x, window_.y));
    world_.set("uRotation", 0.f);
    world_.set("uPart", Vec4(0, 0, 1, 1));
    world_.set("uWorld", 1);
    bindWorld(&w);
    glDisable(GL_BLEND);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glEnable(GL_BLEND);
    bindWorld(nullptr);
    current_ = nullptr;
}

// Decides whether the world can be drawn in one pass with a scope, and returns that scope's index
// or npos. It can if the first thing drawn, apart from plain texts, is a full-screen scope: for a
// canvas without an image, an objective text and then the scope, it returns 2 and keeps the text's
// glyphs in textsUnderLens_. draw then starts its loop at the scope, so those glyphs are drawn by
// redrawTextsUnderLens alone.
size_t UiRenderer::planLens(const UiFrame& ui) {
    textsUnderLens_.clear();
    auto on = [](const auto* c) { return c && c->enabled(); };
    size_t scope = std::string::npos;
    for (size_t i = 0; i < ui.nodes.size(); ++i) {
        const UiNode& n = ui.nodes[i];
        if (!drawsAnything(n)) continue;
        if (fullScreenScope(n, window_)) {
            scope = i;
            break;
        }
        // Only a text alone (the objective over the view) may come first.
        const Object& o = *n.object;
        if (!on(o.get<Text>()) || on(o.get<Image>()) || on(o.get<Slider>()) || on(o.get<Scrollbar>()) ||
            on(o.get<InputField>()))
            return std::string::npos;
    }
    if (scope == std::string::npos) return scope;
    // Their glyphs, known now, are redrawn under the lens where they lie.
    for (size_t i = 0; i < scope; ++i) {
        const UiNode& n = ui.nodes[i];
        if (!drawsAnything(n)) continue;
        // The Text can be dereferenced: the loop above went past this node, and of the nodes that
        // draw something it lets pass just those with an enabled Text and nothing else.
        std::vector<GlyphQuad> quads = textQuads(n, *n.object->get<Text>());
        textsUnderLens_.insert(textsUnderLens_.end(), quads.begin(), quads.end());
    }
    return scope;
}

// The tests make sure that everything outside the lens square is opaque black to the window's
// edges, which is what lets drawScope clear the window and worldShownThrough leave out the rest of
// the world. A see-through tint, a partial fill or a rotation would let the world show there. The
// edges may miss the window's by half a pixel.
bool UiRenderer::fullScreenScope(const UiNode& n, Vec2 window) {
    const Image* img = n.object->get<Image>();
    if (!img || !img->enabled() || img->color.a < 0.999f || img->fillMethod != Image::Fill::None)
        return false;
    if (spriteShapeFor(img->sprite).shape != SpriteShape::Scope) return false;
    if (std::abs(n.object->transform().eulerAngles().z) > 0.01f) return false;
    const Rect& r = n.rect;
    return r.x <= 0.5f && r.y <= 0.5f && r.x + r.w >= window.x - 0.5f && r.y + r.h >= window.y - 0.5f;
}

// The centred square as fractions of the rectangle, in the order left, top, right, bottom that
// uPart takes. 1920 x 1080 gives (0.21875, 0, 0.78125, 1). Width and height must not be 0.
Vec4 UiRenderer::lensPart(const Rect& r) {
    float side = std::min(r.w, r.h);
    return Vec4((r.w - side) / (2 * r.w), (r.h - side) / (2 * r.h), (r.w + side) / (2 * r.w),
                (r.h + side) / (2 * r.h));
}

// Finds the first full-screen scope wherever it stands in the order. planLens is stricter and also
// looks at what is drawn before it.
const UiNode* UiRenderer::fullScreenScopeOf(const UiFrame& ui, Vec2 window) {
    for (const UiNode& n : ui.nodes)
        if (fullScreenScope(n, window)) return &n;
    return nullptr;
}

// The part of the window where the world can be seen, the whole of it without a full-screen scope.
// The square is one pixel larger on each side, as drawLens rounds its corner and size, and is then
// cut to the window: 1920 x 1080 gives x 419 and y 0, 1082 wide and 1080 high.
Rect UiRenderer::worldShownThrough(const UiFrame& ui, Vec2 window) {
    const UiNode* n = fullScreenScopeOf(ui, window);
    if (!n) return Rect{0, 0, window.x, window.y};
    const Rect& r = n->rect;
    float side = std::min(r.w, r.h);
    float x0 = std::max(0.f, r.x + (r.w - side) / 2 - 1), y0 = std::max(0.f, r.y + (r.h - side) / 2 - 1);
    float x1 = std::min(window.x, r.x + (r.w + side) / 2 + 1),
          y1 = std::min(window.y, r.y + (r.h + side) / 2 + 1);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// The circle of glass the world shows through: centre in x and y, radius in z, or zeros when there
// is no full-screen scope. The rounding repeats that of drawLens, so a change there has to be made
// here too. A 1920 x 1080 scope gives centre (960, 540) and radius 0.47 * 1080 + 2 = 509.6.
Vec3 UiRenderer::glassShownThrough(const UiFrame& ui, Vec2 window) {
    const UiNode* n = fullScreenScopeOf(ui, window);
    if (!n) return Vec3(0);
    // Where drawScope and drawLens put the lens square, and scope()'s glass
    // in it, with the blur of its edge: past that the tube is opaque black.
    const Rect& r = n->rect;
    const Vec4 lens = lensPart(r);
    const float drawn = std::round(std::min(r.w, r.h));
    Vec2 corner(std::round(r.x + lens.x * r.w), std::round(r.y + lens.y * r.h));
    return Vec3(corner + drawn / 2, kGlassOfLens * drawn + 2.f);
}

// Collects what is common to all images in one quad and then branches by shape: a case that
// returns has drawn the image itself, one that breaks leaves it to the plain quad at the end.
void UiRenderer::drawImage(const UiNode& n, const Image& img, int layers) {
    Quad q;
    q.rect = n.rect;
    q.color = toVec4(img.color) * buttonTint(*n.object);
    q.look = spriteShapeFor(img.sprite);
    q.fillMethod = static_cast<int>(img.fillMethod);
    q.fill = img.fillAmount;
    float z = n.object->transform().eulerAngles().z;
    // Brings the angle into the range round 0, so a tilt of 359.995 degrees becomes -0.005 and
    // still counts as upright in the scope test below.
    q.rotation = z > 180 ? z - 360 : z;
    q.layers = layers;
    switch (q.look.shape) {
        case SpriteShape::Scope:
            // The split into bars and a cached lens holds for an upright scope shown whole. A
            // turned or partly filled one goes through the shape shader over its full rectangle.
            if (q.fillMethod == 0 && std::abs(q.rotation) < 0.01f) return drawScope(q);
            break;
        case SpriteShape::Panel:
            return drawPanel(q, n.pixelsPerUnit, stateOf(*n.object));
        case SpriteShape::Rifle:
            if (drawRiflePicture(q)) return;
            break;  // no picture: the drawn side view
        case SpriteShape::Icon:
            return drawIcon(n.rect, q.look.glyph, q.color);
        case SpriteShape::Wheel:
            // Only the part of the quad a wedge covers is shaded (a spinning
            // wheel redraws every frame): its corner of the upper half.
            if (q.look.variant == kWedge && q.fill <= 0.25f) {
                constexpr float m = 0.01f;  // room for the edges' smoothing
                // For an eighth of a turn the part ends at 0.5 + 0.5 * sin(45°) + 0.01, about
                // 0.864 across. Past a quarter turn the wedge reaches below the centre and this
                // box would cut it off, hence the limit of 0.25. The pixels keep their place,
                // since uPart selects a piece of the quad and does not squeeze it.
                q.part = Vec4(0.5f - m, 0, 0.5f + 0.5f * std::sin(q.fill * 2 * 3.14159265f) + m, 0.5f + m);
            }
            break;
        case SpriteShape::Badge: {
            // A coin of the badge's colour with its icon, both tinted by the image.
            auto badge = theme::badgeFor(img.sprite);
            // The badge can be read without a test: spriteShapeFor answers Badge only after the
            // same lookup has found one.
            Quad coin = q;
            coin.look = {SpriteShape::Panel, kCoin};
            coin.color = toVec4(badge->disc) * q.color;
            float side = std::min(q.rect.w, q.rect.h);
            coin.rect = Rect{q.rect.x + (q.rect.w - side) / 2, q.rect.y + (q.rect.h - side) / 2, side, side};
            drawPanel(coin, n.pixelsPerUnit, kNormal);
            // The icon takes 62 percent of the coin, centred: on a coin of 100 pixels it gets 62,
            // starting 19 in from the edge.
            float inner = side * 0.62f;
            Rect ink{coin.rect.x + (side - inner) / 2, coin.rect.y + (side - inner) / 2, inner, inner};
            return drawIcon(
                ink, q.look.glyph,
                Vec4(toVec4(badge->ink).x, toVec4(badge->ink).y, toVec4(badge->ink).z, q.color.w));
        }
        default:
            break;
    }
    drawQuad(q);
}

// The longer side of the rectangle is the slider's direction. At value 0.25 a wide slider from x
// 100 with width 200 has a fill of 50 and its knob centred on 150; a tall one fills from the
// bottom up. The knob is centred on the value, so at either end half of it stands out past the
// rectangle.
void UiRenderer::drawSlider(const UiNode& n, const Slider& s) {
    const Rect& r = n.rect;
    bool vertical = r.h > r.w;
    float t = std::clamp(s.normalizedValue(), 0.f, 1.f);
    float thick = std::max(4.f, (vertical ? r.w : r.h) * 0.35f);
    float fade = s.interactable ? 1 : 0.5f;
    Quad track, fill, knob;
    // The theme's slider: a sunken track, a glossy accent fill, a raised white knob.
    track.look = {SpriteShape::Panel, kSunken};
    fill.look = {SpriteShape::Bar, 0};
    knob.look = {SpriteShape::Panel, kCoin};
    track.color = toVec4(theme::kInset) * Vec4(1, 1, 1, fade);
    fill.color = toVec4(theme::kAccent) * Vec4(1, 1, 1, fade);
    knob.color = Vec4(0.95f, 0.96f, 0.98f, fade);
    float k = (vertical ? r.w : r.h) * 0.9f;
    if (vertical) {
        track.rect = Rect{r.x + (r.w - thick) / 2, r.y, thick, r.h};
        fill.rect = Rect{track.rect.x, r.y + r.h * (1 - t), thick, r.h * t};
        knob.rect = Rect{r.x + (r.w - k) / 2, r.y + r.h * (1 - t) - k / 2, k, k};
    } else {
        track.rect = Rect{r.x, r.y + (r.h - thick) / 2, r.w, thick};
        fill.rect = Rect{r.x, track.rect.y, r.w * t, thick};
        knob.rect = Rect{r.x + r.w * t - k / 2, r.y + (r.h - k) / 2, k, k};
    }
    drawPanel(track, n.pixelsPerUnit, kNormal);
    // An empty fill is left out, as its quad would have no width or height.
    if (t > 0) drawQuad(fill);
    drawPanel(knob, n.pixelsPerUnit, s.interactable ? kNormal : kDisabled);
}

// The handle covers the share `size` of the bar, at least a twentieth so that it can still be
// seen, and the value moves it through what is left. With size 0.25 and value 1 it starts at 0.75;
// on a tall bar that reads from the bottom, that is 1 - 0.75 - 0.25 = 0 from the top.
void UiRenderer::drawScrollbar(const UiNode& n, const Scrollbar& s) {
    const Rect& r = n.rect;
    bool vertical = r.h > r.w;
    float size = std::clamp(s.size, 0.05f, 1.f);
    float start = std::clamp(s.value(), 0.f, 1.f) * (1 - size);
    Quad track, handle;
    track.look = handle.look = {SpriteShape::Rounded, 0};
    track.color = Vec4(0.1f, 0.1f, 0.12f, 0.5f);
    handle.color = Vec4(0.85f, 0.85f, 0.88f, s.interactable ? 0.95f : 0.5f);
    track.rect = r;
    // Value 0 puts the handle at the bottom of a tall bar (the top of one that
    // reads from the top down), at the left of a wide one.
    float fromTop = s.topToBottom ? start : 1 - start - size;
    handle.rect = vertical ? Rect{r.x + 2, r.y + r.h * fromTop, r.w - 4, r.h * size}
                           : Rect{r.x + r.w * start, r.y + 2, r.w * size, r.h - 4};
    drawQuad(track);
    drawQuad(handle);
}

void UiRenderer::drawText(const UiNode& n, const Text& t) {
    drawGlyphs(textQuads(n, t));
}

// Lays a text out without drawing it, which is what planLens needs for texts it holds back. Empty
// without a usable font or with an empty string. A label that belongs to a disabled button fades
// to 0.55 of its alpha.
std::vector<GlyphQuad> UiRenderer::textQuads(const UiNode& n, const Text& t) {
    if (!fontOk_ || t.text.empty()) return {};
    Vec4 tint(1);
    if (const Button* b = n.object->getInParent<Button>(); b && !b->interactable) tint = Vec4(1, 1, 1, 0.55f);
    auto runs = parseRichText(t.text, t.richText);
    return layoutText(font_, runs, t.fontSize, t.color, t.alignment, n.rect, n.pixelsPerUnit, tint);
}

// Sends the whole list in one draw call, two triangles a glyph. The slant moves just the top two
// corners: at shear 0.2 a glyph 20 pixels high leans 4 to the right while its foot stays on the
// baseline. glyphs_ adds up the quads drawn since draw last reset it.
void UiRenderer::drawGlyphs(const std::vector<GlyphQuad>& quads) {
    if (quads.empty()) return;
    std::vector<TextVertex> verts;
    verts.reserve(quads.size() * 6);
    for (const GlyphQuad& g : quads) {
        float slant = g.shear * g.rect.h;
        TextVertex a{{g.rect.x + slant, g.rect.y}, {g.uv.x, g.uv.y}, g.color};
        TextVertex b{{g.rect.x + g.rect.w + slant, g.rect.y}, {g.uv.z, g.uv.y}, g.color};
        TextVertex c{{g.rect.x + g.rect.w, g.rect.y + g.rect.h}, {g.uv.z, g.uv.w}, g.color};
        TextVertex d{{g.rect.x, g.rect.y + g.rect.h}, {g.uv.x, g.uv.w}, g.color};
        verts.insert(verts.end(), {a, b, c, a, c, d});
    }
    glyphs_ += static_cast<int>(quads.size());
    text_.use();
    text_.set("uWindow", window_);
    text_.set("uAtlas", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font_.texture());
    drawTextVertices(textVbo_, verts);
    // The text program is in use now, so the next quad has to choose its own again.
    current_ = nullptr;
}

// Draws through a temporary Text, so the field gets the same layout and shrinking as a label. Rich
// text is off, because what is typed must show as typed and not be read as markup.
void UiRenderer::drawField(const UiNode& n, const InputField& f, bool editing) {
    // The field's own text, left aligned with a little margin; a caret while typed into.
    Text t;
    t.text = f.text + (editing ? "|" : "");
    // Six tenths of the field's height, in reference units because the layout multiplies by
    // pixelsPerUnit again: 80 pixels at 2 pixels a unit are 40 units, which gives size 24. The
    // lower bound on the divisor guards against a scale of 0.
    t.fontSize = std::clamp(n.rect.h / std::max(1e-3f, n.pixelsPerUnit) * 0.6f, 10.f, 40.f);
    t.color = Color{0.95f, 0.95f, 0.95f, 1};
    t.alignment = Text::Align::MiddleLeft;
    t.richText = false;
    UiNode inner = n;
    float margin = 8 * n.pixelsPerUnit;
    inner.rect = Rect{n.rect.x + margin, n.rect.y, std::max(0.f, n.rect.w - 2 * margin), n.rect.h};
    drawText(inner, t);
}

// Binds the vertex array itself, since draw leaves none bound, and measures in the window_ of the
// latest draw, so it comes after that. A button of 100 x 40 at (50, 50) gets a ring whose outer
// edge is 114 x 54 at (43, 43). The four strips overlap at the corners, which does not show
// because their colour is opaque.
void UiRenderer::drawFocusRing(const Rect& r) {
    const float t = 4, gap = 3;  // pixels: ring width, and its distance from the button
    Rect o{r.x - gap - t, r.y - gap - t, r.w + 2 * (gap + t), r.h + 2 * (gap + t)};
    const Vec4 colour{1, 0.95f, 0.55f, 1};
    glBindVertexArray(vao_);
    current_ = nullptr;
    for (Rect side : {Rect{o.x, o.y, o.w, t}, Rect{o.x, o.y + o.h - t, o.w, t}, Rect{o.x, o.y, t, o.h},
                      Rect{o.x + o.w - t, o.y, t, o.h}}) {
        Quad q;
        q.rect = side;
        q.color = colour;
        drawQuad(q);
    }
    glBindVertexArray(0);
}

const Object* UiRenderer::findHovered(const UiFrame& ui) {
    // The topmost interactable button under the mouse, as the pointer router
    // would pick it for a press; none while the mouse is outside the window.
    SDL_Window* w = SDL_GetMouseFocus();
    if (!w) return nullptr;
    int mx = 0, my = 0, ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetMouseState(&mx, &my);
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    // SDL gives the mouse in window units, while the layout is in drawable pixels. On a display
    // with two pixels a unit, 800 in a window 1280 wide becomes 1600 of 2560.
    Vec2 p(static_cast<float>(mx) * static_cast<float>(dw) / static_cast<float>(std::max(1, ww)),
           static_cast<float>(my) * static_cast<float>(dh) / static_cast<float>(std::max(1, wh)));
    // A pointer that has not moved since the window opened is not the
    // player's hand on a button (a headless display parks it mid-screen).
    if (!mouseMoved_) {
        if (!mouseSeen_) {
            mouseSeen_ = true;
            firstMouse_ = p;
        }
        if (p == firstMouse_) return nullptr;
        // Stays set from the first movement on, so a mouse that later comes back to its first
        // position still lights up a button.
        mouseMoved_ = true;
    }
    // What a press would take: nothing beneath an open pop-up lights up.
    if (const auto* b = dynamic_cast<const Button*>(controlAt(ui, p))) return &b->object();
    return nullptr;
}

// Flat, blended, no depth: how every widget is drawn.
void UiRenderer::useUiState() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The alpha channel has factors of its own, so an opaque target stays opaque: half-transparent
    // over 1 gives 0.5 + 0.5 = 1. With the colour's factors it would be 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    // Other code may have put a program of its own in use before this, so the next quad must not
    // assume that the remembered one is still bound.
    current_ = nullptr;
}

// Draws one frame of the UI into the framebuffer that is bound. `editing` is the field that gets a
// caret, or null; `world` is a picture to stretch beneath the UI, and null or one without a
// texture means that what the target holds already stays. Blending and the vertex array are left
// off at the end.
void UiRenderer::draw(const UiFrame& ui, Vec2 window, const InputField* editing, const WorldPicture* world) {
    window_ = window;
    glyphs_ = 0;
    // Settled before the first widget is drawn, because stateOf compares each button with it.
    hovered_ = findHovered(ui);
    glViewport(0, 0, static_cast<GLsizei>(window.x), static_cast<GLsizei>(window.y));
    useUiState();
    pendingWorld_ = world && world->texture ? world : nullptr;
    // The world goes under the first layer that draws, unless a scope is
    // drawn with it (see drawLens): then the texts before that scope wait
    // for it, and the rest of the layers follow it.
    const size_t lensScope = pendingWorld_ && pendingWorld_->withLens ? planLens(ui) : std::string::npos;
    // Starting at the scope passes over the texts that planLens has queued; from 0 they would be
    // drawn here and then wiped out by the scope's clear.
    for (size_t i = lensScope == std::string::npos ? 0 : lensScope; i < ui.nodes.size(); ++i) {
        const UiNode& n = ui.nodes[i];
        if (n.rect.w <= 0 || n.rect.h <= 0) continue;
        const Object& o = *n.object;
        // For the planned scope the world stays pending, as drawScope draws it with the lens. For
        // other nodes it goes down just before the first one that paints.
        if (pendingWorld_ && drawsAnything(n) && i != lensScope) drawWorld();
        if (auto* img = o.get<Image>(); img && img->enabled()) {
            // A scope stacked on the same scope (the game puts up two at
            // once) is drawn in one pass: two full-screen shaded layers are a
            // large share of a software-rasterised frame.
            int layers = 1;
            // `i` moves on to the last layer merged, so the outer loop continues after it, while
            // `n` still refers to the first. Nodes in between that draw nothing are passed over.
            // The shader makes up for the missing layers: two at alpha 0.5 leave 1 - 0.5 * 0.5 =
            // 0.75.
            if (spriteShapeFor(img->sprite).shape == SpriteShape::Scope)
                for (size_t j = i + 1; j < ui.nodes.size(); ++j) {
                    if (!drawsAnything(ui.nodes[j])) continue;
                    if (!sameScope(n, *img, ui.nodes[j])) break;
                    ++layers;
                    i = j;
                }
            drawImage(n, *img, layers);
        }
        // The order within one object: its image lies at the bottom, then slider and scrollbar,
        // then its text. An input field draws its own text just when the object has no enabled
        // Text.
        if (auto* s = o.get<Slider>(); s && s->enabled()) drawSlider(n, *s);
        if (auto* s = o.get<Scrollbar>(); s && s->enabled()) drawScrollbar(n, *s);
        if (auto* t = o.get<Text>(); t && t->enabled())
            drawText(n, *t);
        else if (auto* f = o.get<InputField>(); f && f->enabled())
            drawField(n, *f, f == editing);
    }
    if (pendingWorld_) drawWorld();  // no layer drew
    // Comes after the last widget, and before the two lines that reset the state, because making a
    // portrait ends with useUiState, which binds the vertex array and turns blending on again.
    makeNextRiflePicture();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace engine::render
