#pragma once
// Small helpers that build menu widgets the way a designer lays them out:
// a named object under a parent, placed by anchor, offset and size in
// reference pixels (1280 x 720), with its widget components.
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"

namespace scenes::ui {

struct Place {
    engine::Vec2 anchor{0.5f};  // fraction of the parent, 0,0 top-left
    engine::Vec2 offset{0};     // pixels from the anchor
    engine::Vec2 size{100, 40};
};

// Colours of the menus.
// Opaque: a panel stacked on another must not show the other's text through it.
inline const engine::Color kPanel{0.12f, 0.14f, 0.16f, 1};
inline const engine::Color kButton{0.85f, 0.55f, 0.1f, 1};
inline const engine::Color kDark{0.05f, 0.05f, 0.06f, 0.8f};
inline const engine::Color kWhiteText{1, 1, 1, 1};

engine::Object& canvas(engine::Scene& s, std::string name, int sortingOrder = 0);
// An empty rectangle (a page or a group).
engine::Object& group(engine::Scene& s, engine::Object& parent, std::string name, Place p);
// A full-parent group.
engine::Object& page(engine::Scene& s, engine::Object& parent, std::string name);
engine::Image& image(engine::Scene& s, engine::Object& parent, std::string name, Place p, engine::Color c,
                     std::string sprite = {});
engine::Text& text(engine::Scene& s, engine::Object& parent, std::string name, std::string value, Place p,
                   float fontSize = 24);
// A button with a label child "Label", bound to `target.operation` when given.
engine::Button& button(engine::Scene& s, engine::Object& parent, std::string name, std::string label, Place p,
                       engine::Component* target = nullptr, std::string_view operation = {});
engine::Slider& slider(engine::Scene& s, engine::Object& parent, std::string name, Place p, float value = 0);
engine::Scrollbar& scrollbar(engine::Scene& s, engine::Object& parent, std::string name, Place p);
// A pop-up panel with a background image; hidden (inactive) unless `shown`.
engine::PopupPanel& popup(engine::Scene& s, engine::Object& parent, std::string name, Place p,
                          bool shown = false);

}  // namespace scenes::ui
