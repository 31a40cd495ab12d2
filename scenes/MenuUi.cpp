/*
 * Turns a name, a parent and a Place into scene objects that carry their widget components. Most
 * builders go through placed(), which gives the object its RectTransform before the visible
 * component is added; canvas() makes a root for them to hang from, while backdrop() and page()
 * stretch over their parent. Larger widgets are put together from the small ones: a button calls
 * image() and text() for its children, and sliderValue(), toast() and countUp() connect game
 * components to texts made here. The returned references are to components in the scene, so a
 * caller can go on styling them.
 */
#include "scenes/MenuUi.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundBank.h"
#include "engine/scene/Visuals.h"
#include "game/misc/CountUp.h"
#include "game/misc/SliderReadout.h"
#include "game/misc/Toast.h"
#include "scenes/RifleBuilder.h"

namespace scenes::ui {

using engine::Object;
using engine::Scene;

namespace {
// The comma expression makes the registration for its side effect and then yields true, so the
// call runs during static initialisation and no screen has to make it.
const bool kRiflePictures = (engine::theme::setRifleSceneBuilder(layRiflePortrait), true);

Object& placed(Scene& s, Object& parent, std::string name, const Place& p) {
    Object& o = s.create(std::move(name), &parent);
    o.add<engine::RectTransform>().place(p.anchor, p.offset, p.size);
    return o;
}
}  // namespace

Object& canvas(Scene& s, std::string name, int sortingOrder) {
    Object& o = s.create(std::move(name));
    o.tag = "canvas";
    o.add<engine::Canvas>().sortingOrder = sortingOrder;
    return o;
}

engine::Image& backdrop(Scene& s, Object& canvas) {
    Object& o = s.create("Backdrop", &canvas);
    o.add<engine::RectTransform>().stretch();
    auto& img = o.add<engine::Image>();
    img.sprite = "backdrop";
    // The picture covers the whole canvas, so it must not take presses meant for other widgets.
    img.raycastTarget = false;
    return img;
}

Object& group(Scene& s, Object& parent, std::string name, Place p) {
    return placed(s, parent, std::move(name), p);
}

Object& page(Scene& s, Object& parent, std::string name) {
    Object& o = s.create(std::move(name), &parent);
    o.add<engine::RectTransform>().stretch();
    return o;
}

std::string styleFor(engine::Color c, engine::Vec2 size) {
    // Full-screen veils stay flat: a card the size of the window would only
    // cost a shadow nobody sees.
    if (size.x >= 1200 || size.y >= 700) return {};
    float thin = std::min(size.x, size.y), long_ = std::max(size.x, size.y);
    // The colour test for panels comes first, so a thin panel stays a card, and the bar test
    // precedes the kDark one, so a thin dark strip becomes a bar and not an inset.
    if (c == kPanel) return "panel";
    // A 300 x 20 image is a bar (300 >= 60); a 100 x 40 one is not (100 < 120).
    if (thin <= 40 && long_ >= 3 * thin) return "bar";
    if (c == kDark) return "inset";
    return {};
}

engine::Image& image(Scene& s, Object& parent, std::string name, Place p, engine::Color c,
                     std::string sprite) {
    auto& img = placed(s, parent, std::move(name), p).add<engine::Image>();
    img.color = c;
    // An empty sprite asks for the automatic style, not for a flat image.
    img.sprite = sprite.empty() ? styleFor(c, p.size) : std::move(sprite);
    return img;
}

engine::Text& text(Scene& s, Object& parent, std::string name, std::string value, Place p, float fontSize) {
    auto& t = placed(s, parent, std::move(name), p).add<engine::Text>();
    t.text = std::move(value);
    t.fontSize = fontSize;
    t.color = kWhiteText;
    return t;
}

engine::Button& button(Scene& s, Object& parent, std::string name, std::string label, Place p,
                       engine::Component* target, std::string_view operation) {
    // The name is copied here, not moved, because the icon lookup below still reads it.
    Object& o = placed(s, parent, name, p);
    auto& face = o.add<engine::Image>();
    face.color = kButton;
    face.sprite = "button";
    auto& b = o.add<engine::Button>();
    std::string_view icon = engine::theme::iconForButton(name);
    Place labelAt{{0.5f, 0.5f}, {0, 0}, p.size};
    // An icon alone on a labelless button; beside the label on a wide one.
    // Currencies are coins, and a wide labelless button with a coin is a
    // price: the coin goes left of the figure the screen writes in later.
    bool coin = icon == "cash" || icon == "gold" || icon == "energy";
    // Room for the icon, the gap and the label on one line (Chinese runs one em a character).
    float side = std::min(p.size.y * 0.56f, 34.f);
    float labelWidth = 0;
    // Estimates the width from UTF-8 bytes: 12 for an ASCII character, 22 for the lead byte of a
    // longer one, nothing for its continuation bytes. "Play" counts 48, and two Chinese characters
    // (six bytes) count 44.
    for (unsigned char c : label) labelWidth += (c & 0xc0) == 0x80 ? 0 : c < 0x80 ? 12 : 22;
    bool wide = p.size.x >= 2 * engine::theme::kGap + side + labelWidth + 8;
    bool price = coin && label.empty() && p.size.x >= p.size.y * 1.6f;
    // When a labelled button is too narrow for both, the icon is dropped and the label keeps the
    // full width.
    if (!icon.empty() && p.size.y >= 28 && (label.empty() || wide)) {
        bool left = !label.empty() || price;
        Place iconAt = left ? Place{{0, 0.5f}, {engine::theme::kGap + side / 2, 0}, {side, side}}
                            : Place{{0.5f, 0.5f}, {0, 0}, {side, side}};
        std::string sprite = coin ? std::string(icon) : "icon:" + std::string(icon);
        image(s, o, "Icon", iconAt, kWhiteText, sprite).raycastTarget = false;
        if (!label.empty()) {
            float used = engine::theme::kGap + side;
            // The label loses the icon's share on the left only. With a width of 200 and 50 used,
            // it is 150 wide and centred at +25, so its right edge still meets the button's.
            labelAt = {{0.5f, 0.5f}, {used / 2, 0}, {p.size.x - used, p.size.y}};
        }
    }
    if (!label.empty()) text(s, o, "Label", std::move(label), labelAt, 22);
    if (target && !operation.empty()) b.bind(target, operation);
    return b;
}

engine::Slider& slider(Scene& s, Object& parent, std::string name, Place p, float value) {
    Object& o = placed(s, parent, std::move(name), p);
    o.add<engine::Image>().color = kDark;
    auto& sl = o.add<engine::Slider>();
    sl.setValueWithoutNotify(value);
    return sl;
}

engine::Scrollbar& scrollbar(Scene& s, Object& parent, std::string name, Place p) {
    Object& o = placed(s, parent, std::move(name), p);
    o.add<engine::Image>().color = kDark;
    return o.add<engine::Scrollbar>();
}

// Call this once, after the last button: buttons made later stay silent, and a second call would
// give the earlier ones a second click.
void clickSounds(Scene& s, Object& canvas) {
    if (s.findComponents<engine::AudioListener>(true).empty()) canvas.add<engine::AudioListener>();
    auto& click = canvas.add<engine::AudioSource>();
    click.clip = engine::SoundBank::get("buttonClick");
    // The listener keeps a Ref and tests it at each press, since a button may outlive the source.
    engine::Ref<engine::AudioSource> source(&click);
    for (auto* b : s.findComponents<engine::Button>(true))
        b->addListener([source] {
            if (auto* a = source.get()) a->play();
        });
}

engine::Text& sliderValue(Scene& s, engine::Slider& slider, bool percent) {
    Object& o = slider.object();
    Object* parent = o.transform().parent() ? &o.transform().parent()->object() : &o;
    const auto* rt = o.get<engine::RectTransform>();
    // The text is centred 13, half its own height, above the slider's top edge. For a slider 20
    // high at offset 0 the centre is at -23, so the text spans -36 to -10 and just touches it.
    Place at{rt->anchorMin, rt->offset + engine::Vec2(0, -rt->size.y / 2 - 13), {120, 26}};
    auto& t = text(s, *parent, o.name + "Value", "", at, engine::theme::kCaption);
    t.color = engine::theme::kTextDim;
    auto& r = o.add<game::SliderReadout>();
    r.slider = &slider;
    r.text = &t;
    r.percent = percent;
    t.text = game::SliderReadout::format(slider, percent);
    return t;
}

game::Toast& toast(Scene& s) {
    Object& c = canvas(s, "Messages", 50);
    // The component sits on the canvas and not on the strip, so hiding the strip leaves the
    // component's own object active.
    auto& t = c.add<game::Toast>();
    auto& strip = image(s, c, "Toast", {{0.5f, 0.88f}, {0, 0}, {660, 64}}, kPanel);
    strip.raycastTarget = false;
    auto& line =
        text(s, strip.object(), "ToastText", "", {{0.5f, 0.5f}, {0, 0}, {620, 56}}, engine::theme::kBody);
    t.strip = &strip.object();
    t.text = &line;
    strip.object().setActive(false);
    return t;
}

// Only the Text component is switched off, not its object, because the visible copy is a child of
// that object and would vanish with it. Size, colour and alignment are copied during this call, so
// style the figure first.
engine::Text& countUp(Scene& s, engine::Text& figure) {
    Object& o = figure.object();
    auto& shown = text(s, o, o.name + "Shown", figure.text,
                       {{0.5f, 0.5f}, {0, 0}, o.get<engine::RectTransform>()->size}, figure.fontSize);
    shown.color = figure.color;
    shown.alignment = figure.alignment;
    figure.setEnabled(false);  // the figure the rules write is read, not drawn
    auto& c = o.add<game::CountUp>();
    c.source = &figure;
    c.shown = &shown;
    return shown;
}

engine::PopupPanel& popup(Scene& s, Object& parent, std::string name, Place p, bool shown) {
    Object& o = placed(s, parent, std::move(name), p);
    auto& back = o.add<engine::Image>();
    back.color = kPanel;
    back.sprite = styleFor(kPanel, p.size);
    auto& panel = o.add<engine::PopupPanel>();
    if (!shown) o.setActive(false);
    return panel;
}

}  // namespace scenes::ui
