#pragma once
// Small helpers that build menu widgets the way a designer lays them out:
// a named object under a parent, placed by anchor, offset and size in
// reference pixels (1280 x 720), with its widget components.
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Widgets.h"

namespace game {
class Toast;
}

namespace scenes::ui {

struct Place {
    engine::Vec2 anchor{0.5f};  // fraction of the parent, 0,0 top-left
    engine::Vec2 offset{0};     // pixels from the anchor
    engine::Vec2 size{100, 40};
};

// Colours of the menus (the theme's palette). An image made in kPanel is
// drawn as the theme's raised card, one in kDark as a sunken well, a thin one
// as a glossy bar; buttons get the theme's button face and the icon their
// name calls for (engine/ui/Theme.h).
inline const engine::Color kPanel = engine::theme::kPanel;
inline const engine::Color kButton = engine::theme::kAccent;
inline const engine::Color kDark = engine::theme::kInset;
inline const engine::Color kWhiteText = engine::theme::kText;

// The theme's style for a plain image of this colour and size (a sprite name, or empty for flat).
std::string styleFor(engine::Color c, engine::Vec2 size);

engine::Object& canvas(engine::Scene& s, std::string name, int sortingOrder = 0);
// The menus' full-screen dusk backdrop: made right after the canvas, it is
// drawn under everything else on it.
engine::Image& backdrop(engine::Scene& s, engine::Object& canvas);
// An empty rectangle (a page or a group).
engine::Object& group(engine::Scene& s, engine::Object& parent, std::string name, Place p);
// A full-parent group.
engine::Object& page(engine::Scene& s, engine::Object& parent, std::string name);
engine::Image& image(engine::Scene& s, engine::Object& parent, std::string name, Place p, engine::Color c,
                     std::string sprite = {});
engine::Text& text(engine::Scene& s, engine::Object& parent, std::string name, std::string value, Place p,
                   float fontSize = 24);
// A button with a label child "Label", bound to `target.operation` when given,
// and an "Icon" child when its name calls for one (the label moves right of it).
engine::Button& button(engine::Scene& s, engine::Object& parent, std::string name, std::string label, Place p,
                       engine::Component* target = nullptr, std::string_view operation = {});
engine::Slider& slider(engine::Scene& s, engine::Object& parent, std::string name, Place p, float value = 0);
engine::Scrollbar& scrollbar(engine::Scene& s, engine::Object& parent, std::string name, Place p);
// Every button of the scene made so far clicks when pressed (a source with the
// click on `canvas`, and the ears when the scene has none).
void clickSounds(engine::Scene& s, engine::Object& canvas);
// The slider's value in figures just above its middle ("70%" with `percent`, else "2.5"): NAME + "Value".
engine::Text& sliderValue(engine::Scene& s, engine::Slider& slider, bool percent);
// The screen's short-message strip (game::Toast), low in the middle on a canvas of its own above
// every pop-up: "Toast" (the strip) with its text "ToastText".
game::Toast& toast(engine::Scene& s);
// Makes `figure` count up when the rules write it: it stays the text the game
// reads, and a child NAME + "Shown" in its style is what the player sees.
engine::Text& countUp(engine::Scene& s, engine::Text& figure);
// A pop-up panel with a background image; hidden (inactive) unless `shown`.
engine::PopupPanel& popup(engine::Scene& s, engine::Object& parent, std::string name, Place p,
                          bool shown = false);

}  // namespace scenes::ui
