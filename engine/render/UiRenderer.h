#pragma once
// Draws the widgets of a UiFrame: images (tint, horizontal, vertical and
// radial fill, procedural sprites), texts, sliders, scrollbars, and the look
// of buttons (pressed darker, disabled faded). Sprites are drawn by name,
// with no textures: see spriteShapeFor.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Gl.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiLayout.h"

namespace engine::render {

// Procedural sprite shapes (the shader's `uShape`).
enum class SpriteShape {
    Rect = 0,       // no sprite: a plain rectangle
    Rounded = 1,    // panels, buttons and any name we do not know
    Disc = 2,       // "circle", "dot", "knob", "handle"
    Spinner = 3,    // "spinner", "loading"
    Scope = 4,      // "scope0" .. "scope7"
    Rifle = 5,      // "gun1" .. "gun9", "rifle": a rifle's side view
    Star = 6,       // "star"
    Vignette = 7,   // "vignette", "blood_overlay": dark (or tinted) edges; "backdrop": the menus' dusk
    Crosshair = 8,  // "crosshair": a small aiming cross
    Panel = 9,      // the theme's cards: "panel" (raised), "inset" (sunken), "button", and coins
    Bar = 10,       // "bar": a glossy pill (the fills of meters)
    Icon = 11,      // "icon:NAME": one glyph of the icon font
    Badge = 12,     // "cash", "gold", "energy", ...: a coin with its icon
    Marker = 13,    // "hitmarker": four short diagonal strokes round the point of impact
    Wheel = 14,     // the reward wheel: "wedge", "wheelrim", "wheelhub", "pointer" (see WheelPart)
};

// The reward wheel's parts. A wedge runs clockwise from the top through its
// image's fill amount of a whole turn and turns with its transform.
enum WheelPart { kWedge = 0, kWheelRim = 1, kWheelHub = 2, kWheelPointer = 3 };

// Panel variants.
enum PanelKind { kRaised = 0, kSunken = 1, kButtonFace = 2, kCoin = 3 };

struct SpriteLook {
    SpriteShape shape = SpriteShape::Rect;
    int variant = 0;     // scope style 0..7, rifle 1..9, PanelKind
    char32_t glyph = 0;  // Icon and Badge: the icon font's glyph
};
SpriteLook spriteShapeFor(std::string_view name);

// The 3D world when it was drawn at fewer pixels than the window: the
// texture of the lowered picture, which the UI stretches under its layers.
struct WorldPicture {
    GLuint texture = 0;
    Rect shown;           // where the world is seen, in window pixels from the top left
    bool blocky = false;  // a whole-number stretch: each texel a block of pixels, unfiltered
    // Under a full-screen scope that is the UI's first layer (texts before
    // it aside), the world and the lens are drawn in one pass over the
    // lens's square instead of one each. Off: the world first, then every
    // layer over it, as a reference.
    bool withLens = true;
};

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    bool init(std::string* error);
    // Draws into the bound framebuffer of `window` pixels; `editing` is the
    // input field being typed into (it shows a caret). `world`, when given,
    // is stretched under the first layer.
    void draw(const UiFrame& ui, Vec2 window, const InputField* editing = nullptr,
              const WorldPicture* world = nullptr);
    // Where the world can be seen through this frame's layers: the whole
    // window, or, behind a full-screen scope, only the square round its lens
    // (the tube is opaque outside the circle its shorter side holds).
    static Rect worldShownThrough(const UiFrame& ui, Vec2 window);
    // Behind such a scope, the circle of its glass, past which the tube is
    // black: its centre (window pixels, y down) and radius. A zero radius
    // without one.
    static Vec3 glassShownThrough(const UiFrame& ui, Vec2 window);
    // The ring round the button that has the keyboard focus, after `draw`.
    void drawFocusRing(const Rect& r);
    // The button drawn in its hover look (the mouse is over it), if any.
    const Object* hovered() const { return hovered_; }
    Font& font() { return font_; }
    int glyphsDrawn() const { return glyphs_; }
    // The rifle pictures ("gun1" .. "gun9") are made ahead, one at the end of
    // each drawn frame from the first one on (the start screen, then behind
    // the loading cover), so that no frame takes more than one: by the time a
    // screen shows rifles (the armory is two loading screens and a menu away)
    // they are ready. One asked for before that is made when it is drawn.
    int riflePicturesMade() const { return static_cast<int>(rifles_.size()); }
    bool riflePicturesPending() const;

private:
    void useUiState();
    struct Quad {
        Rect rect;
        Vec4 color;
        SpriteLook look;
        int fillMethod = 0;  // Image::Fill
        float fill = 1;
        float rotation = 0;     // degrees, counter-clockwise on screen
        Vec4 part{0, 0, 1, 1};  // the part drawn, in the quad's 0..1 corners (x0, y0, x1, y1)
        int layers = 1;         // a scope drawn as this many identical layers
        Vec4 extra{0};          // Panel: radius, shadow reach, border width (pixels), state
    };
    enum ButtonState { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };
    void drawQuad(const Quad& q);
    // The pending world picture stretched over the window, where it shows.
    void drawWorld();
    // The world picture stretched over what the scissor leaves, unblended.
    void stretchWorld(const WorldPicture& world);
    // Texts before a full-screen scope drawn with the world (see planLens),
    // redrawn where they lie in the old order: the world, the texts, then
    // the lens blended over them.
    void redrawTextsUnderLens(const WorldPicture& world, const Quad& glass, const Rect& at);
    // The node of the full-screen scope that will be drawn with the world,
    // and the glyphs of the texts before it (textsUnderLens_); none (npos)
    // when a layer other than a text comes first, or there is no such scope.
    size_t planLens(const UiFrame& ui);
    // On texture unit 1, filtered as it asks; none: unit 1 unbound again.
    void bindWorld(const WorldPicture* world);
    // A scope that covers the window opaquely round its lens.
    static bool fullScreenScope(const UiNode& n, Vec2 window);
    static const UiNode* fullScreenScopeOf(const UiFrame& ui, Vec2 window);
    // The square round a scope's lens, as parts (x0, y0, x1, y1) of its
    // rectangle: the middle of the shorter side's square.
    static Vec4 lensPart(const Rect& scope);
    void drawScope(const Quad& q);
    // The lens part of a scope, `at` the square it covers in the window.
    void drawLens(const Quad& glass, const Rect& at);
    // The shape program built for this quad's look and fill (the general one if that fails).
    ShaderProgram& shapeFor(const Quad& q);
    void drawImage(const UiNode& n, const Image& img, int layers = 1);
    void drawPanel(Quad q, float ppu, int state);
    void drawIcon(const Rect& r, char32_t glyph, Vec4 color);
    void drawGlyphs(const std::vector<GlyphQuad>& quads);
    // The picture of gun id N taken of its model (0 when the game lays no
    // rifle scene, or it could not be drawn), made the first time it is asked for.
    GLuint riflePicture(int gunId);
    // Makes the lowest gun id's picture not made yet, if any.
    void makeNextRiflePicture();
    // The portrait scene's rifle framed by its camera and rendered once a
    // light (RiflePicture.h): the picture's pixels, or none.
    std::vector<uint8_t> takeRiflePicture(Scene& scene);
    bool drawRiflePicture(const Quad& q);
    int stateOf(const Object& o) const;
    const Object* findHovered(const UiFrame& ui);
    static bool drawsAnything(const UiNode& n);
    static bool sameScope(const UiNode& n, const Image& img, const UiNode& next);
    void drawSlider(const UiNode& n, const Slider& s);
    void drawScrollbar(const UiNode& n, const Scrollbar& s);
    void drawText(const UiNode& n, const Text& t);
    std::vector<GlyphQuad> textQuads(const UiNode& n, const Text& t);
    void drawField(const UiNode& n, const InputField& f, bool editing);
    static Vec4 buttonTint(const Object& o);

    ShaderProgram shape_, text_, picture_, lensInk_, world_, lensOverWorld_;
    const WorldPicture* pendingWorld_ = nullptr;  // the world, until it is drawn this frame
    std::vector<GlyphQuad> textsUnderLens_;       // see planLens
    // The last lens drawn, kept as a texture until its size or look changes.
    struct LensCache {
        GLuint texture = 0, target = 0;
        int side = 0, variant = -1, layers = 0;
        Vec4 color{0};
        // Where the texture is not clear glass, as rectangles of whole
        // tiles (x0, y0, x1, y1 in its pixels, y down): only they are
        // blended over the world, as blending clear glass changes nothing.
        std::vector<Vec4> ink;
    } lensCache_;
    void findLensInk(LensCache& c);
    void drawLensInk(const LensCache& c, Vec2 corner);
    std::map<int, GLuint> rifles_;                // gun id -> picture (0: none)
    std::unique_ptr<SceneRenderer> rifleCamera_;  // draws the rifle scenes, once each
    std::map<int, std::unique_ptr<ShaderProgram>> looks_;
    ShaderProgram* current_ = nullptr;
    GLuint vao_ = 0, textVbo_ = 0;
    Font font_;
    bool fontOk_ = false;
    Vec2 window_{1};
    int glyphs_ = 0;
    const Object* hovered_ = nullptr;
    bool mouseSeen_ = false, mouseMoved_ = false;
    Vec2 firstMouse_{0};
};

}  // namespace engine::render
