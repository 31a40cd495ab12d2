// The keyboard focus over a laid-out interface: Tab in reading order, the
// arrows to the nearest button that way, Return presses, and only buttons a
// click could reach count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/KeyboardFocus.h"
#include "engine/render/PointerRouter.h"
#include "engine/render/UiLayout.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;
using namespace engine::render;

struct FocusFixture : ::testing::Test {
    Scene scene{"ui", 0};
    Object* canvas = nullptr;
    KeyboardFocus focus;
    std::vector<std::string> clicks;

    void SetUp() override {
        Input::reset();
        canvas = &scene.create("Canvas");
        canvas->add<Canvas>();
    }
    void TearDown() override { Input::reset(); }
    Object& button(const std::string& name, Vec2 anchor, Object* parent = nullptr) {
        Object& o = scene.create(name, parent ? parent : canvas);
        o.add<RectTransform>().place(anchor, Vec2(0), Vec2(120, 60));
        o.add<Button>().addListener([this, name] { clicks.push_back(name); });
        return o;
    }
    // One frame in which key `k` (and Shift, when asked) is down.
    void press(Key k, bool shift = false) {
        if (shift) Input::queueKeyDown(Key::LeftShift);
        Input::queueKeyTap(k);
        Input::beginFrame();
        focus.frame(layoutUi({&scene}, Vec2(1280, 720)));
        Input::endFrame();
        Input::queueKeyUp(Key::LeftShift);
        Input::beginFrame();
        focus.frame(layoutUi({&scene}, Vec2(1280, 720)));
        Input::endFrame();
    }
    std::string focused() const { return focus.focused() ? focus.focused()->object().name : "-"; }
};

// a b c
// d   e      (f hidden, g not interactable)
TEST_F(FocusFixture, TabReadsInRowsArrowsGoToTheNearestReturnPresses) {
    button("a", {0.2f, 0.2f});
    button("b", {0.5f, 0.2f});
    button("c", {0.8f, 0.2f});
    button("d", {0.2f, 0.7f});
    button("e", {0.8f, 0.7f});
    button("f", {0.5f, 0.7f}).setActive(false);
    button("g", {0.5f, 0.5f}).get<Button>()->interactable = false;

    press(Key::Return);
    EXPECT_EQ(focused(), "-") << "Return with no focus presses nothing";
    EXPECT_TRUE(clicks.empty());
    struct Step {
        Key key;
        bool shift;
        const char* then;
    } steps[] = {
        {Key::Tab, false, "a"},  {Key::Tab, false, "b"},   {Key::Tab, false, "c"},   {Key::Tab, false, "d"},
        {Key::Tab, false, "e"},  {Key::Tab, false, "a"},   {Key::Tab, true, "e"},    {Key::Tab, true, "d"},
        {Key::Up, false, "a"},   {Key::Right, false, "b"}, {Key::Right, false, "c"}, {Key::Down, false, "e"},
        {Key::Left, false, "d"}, {Key::Left, false, "d"},  // nothing further left: the focus stays
    };
    for (const Step& s : steps) {
        press(s.key, s.shift);
        EXPECT_EQ(focused(), s.then) << keyName(s.key) << (s.shift ? " with Shift" : "");
    }
    press(Key::Return);
    EXPECT_EQ(clicks, std::vector<std::string>{"d"});
}

// An open pop-up covers what lies beneath it, over the whole screen: the
// focus there goes, and only the pop-up's own buttons can take it; a pointer
// press drops it.
TEST_F(FocusFixture, OnlyButtonsAClickCouldReachTakeTheFocus) {
    button("under", {0.5f, 0.5f});
    button("aside", {0.1f, 0.1f});  // beneath the pop-up below, though outside its panel
    press(Key::Tab);
    EXPECT_EQ(focused(), "aside");
    press(Key::Tab);
    EXPECT_EQ(focused(), "under");
    Object& panel = scene.create("panel", canvas);
    panel.add<RectTransform>().place(Vec2(0.5f), Vec2(0), Vec2(600, 400));
    panel.add<PopupPanel>();
    panel.add<Image>();
    button("ok", {0.5f, 0.8f}, &panel);
    Input::beginFrame();
    focus.frame(layoutUi({&scene}, Vec2(1280, 720)));
    Input::endFrame();
    EXPECT_EQ(focused(), "-") << "covered by the pop-up";
    press(Key::Tab);
    EXPECT_EQ(focused(), "ok");
    for (Key k : {Key::Tab, Key::Up, Key::Left}) {
        press(k);
        EXPECT_EQ(focused(), "ok") << "the only one: " << keyName(k);
    }
    panel.setActive(false);
    press(Key::Down);
    EXPECT_EQ(focused(), "aside") << "the pop-up closed with the focus; the next key starts over";

    // The process's focus is the one the pointer drops.
    UiFrame f = layoutUi({&scene}, Vec2(1280, 720));
    Input::queueKeyTap(Key::Tab);
    Input::beginFrame();
    keyboardFocus().frame(f);
    Input::endFrame();
    ASSERT_NE(keyboardFocus().focused(), nullptr);
    PointerRouter router;
    router.press(PointerRouter::kMouse, Vec2(5, 5), f);
    EXPECT_EQ(keyboardFocus().focused(), nullptr) << "the pointer in use: no ring";
}

}  // namespace
