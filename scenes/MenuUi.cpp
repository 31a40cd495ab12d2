#include "scenes/MenuUi.h"

namespace scenes::ui {

using engine::Object;
using engine::Scene;

namespace {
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

Object& group(Scene& s, Object& parent, std::string name, Place p) {
    return placed(s, parent, std::move(name), p);
}

Object& page(Scene& s, Object& parent, std::string name) {
    Object& o = s.create(std::move(name), &parent);
    o.add<engine::RectTransform>().stretch();
    return o;
}

engine::Image& image(Scene& s, Object& parent, std::string name, Place p, engine::Color c,
                     std::string sprite) {
    auto& img = placed(s, parent, std::move(name), p).add<engine::Image>();
    img.color = c;
    img.sprite = std::move(sprite);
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
    Object& o = placed(s, parent, std::move(name), p);
    o.add<engine::Image>().color = kButton;
    auto& b = o.add<engine::Button>();
    if (!label.empty()) text(s, o, "Label", std::move(label), {{0.5f, 0.5f}, {0, 0}, p.size}, 22);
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

engine::PopupPanel& popup(Scene& s, Object& parent, std::string name, Place p, bool shown) {
    Object& o = placed(s, parent, std::move(name), p);
    o.add<engine::Image>().color = kPanel;
    auto& panel = o.add<engine::PopupPanel>();
    if (!shown) o.setActive(false);
    return panel;
}

}  // namespace scenes::ui
