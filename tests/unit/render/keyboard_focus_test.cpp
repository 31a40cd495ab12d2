// The keyboard focus over a laid-out interface: Tab in reading order, the
// arrows to the nearest control that way, Return presses, a focused slider
// takes the arrows along it, lists follow the focus, and only controls a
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
    Slider& slider(const std::string& name, Vec2 anchor, Vec2 size, float step) {
        Object& o = scene.create(name, canvas);
        o.add<RectTransform>().place(anchor, Vec2(0), size);
        auto& s = o.add<Slider>();
        s.keyStep = step;
        return s;
    }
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

// A focused slider moves a step a key along its own direction (right and up
// raise it, to the next mark of its step) and hands the focus on across it;
// one without a step (the mission's zoom) never takes the focus.
TEST_F(FocusFixture, AFocusedSliderTakesTheArrowsAlongIt) {
    Slider& volume = slider("volume", {0.5f, 0.2f}, {320, 24}, 0.25f);
    volume.setValue(0.5f);
    Slider& level = slider("level", {0.1f, 0.5f}, {44, 320}, 1);
    level.wholeNumbers = true;
    level.maxValue = 5;
    level.setValue(2);
    slider("zoom", {0.9f, 0.5f}, {44, 320}, 0).setValue(0.5f);
    button("ok", {0.5f, 0.6f});
    struct Step {
        Key key;
        const char* then;
        float volume, level;
    } steps[] = {
        {Key::Tab, "volume", 0.5f, 2},  {Key::Right, "volume", 0.75f, 2}, {Key::Right, "volume", 1, 2},
        {Key::Right, "volume", 1, 2},   {Key::Left, "volume", 0.75f, 2},  {Key::Down, "ok", 0.75f, 2},
        {Key::Up, "volume", 0.75f, 2},  {Key::Tab, "level", 0.75f, 2},    {Key::Up, "level", 0.75f, 3},
        {Key::Down, "level", 0.75f, 2}, {Key::Down, "level", 0.75f, 1},   {Key::Right, "ok", 0.75f, 1},
        {Key::Tab, "volume", 0.75f, 1},  // round again: the zoom is not among them
    };
    for (const Step& st : steps) {
        press(st.key);
        EXPECT_EQ(focused(), st.then) << keyName(st.key);
        EXPECT_NEAR(volume.value(), st.volume, 1e-5f) << keyName(st.key);
        EXPECT_FLOAT_EQ(level.value(), st.level) << keyName(st.key);
    }
    // A value the pointer left between marks goes to the next mark that way.
    struct Between {
        float from;
        Key key;
        float to;
    } between[] = {{0.3f, Key::Right, 0.5f}, {0.3f, Key::Left, 0.25f}, {0.2499f, Key::Right, 0.5f}};
    for (const Between& b : between) {
        volume.setValue(b.from);
        press(b.key);
        EXPECT_NEAR(volume.value(), b.to, 1e-5f) << b.from << " " << keyName(b.key);
    }
    press(Key::Return);
    EXPECT_TRUE(clicks.empty()) << "Return on a slider presses nothing";
}

// A list with a scrollbar keeps the focused entry in view: the bar goes to
// the entry the focus lands on, whichever way it reads.
TEST_F(FocusFixture, AListsScrollbarFollowsTheFocus) {
    Object& list = scene.create("list", canvas);
    list.add<RectTransform>().place(Vec2(0.5f), Vec2(0), Vec2(300, 600));
    for (int i = 0; i < 5; ++i) button("entry" + std::to_string(i), {0.5f, 0.1f + 0.2f * i}, &list);
    Object& bar = scene.create("bar", canvas);
    bar.add<RectTransform>().place(Vec2(0.7f, 0.5f), Vec2(0), Vec2(20, 600));
    auto& scroll = bar.add<Scrollbar>();
    scroll.content = &list;
    scroll.topToBottom = true;
    for (float want : {0.f, 0.25f, 0.5f, 0.75f, 1.f}) {
        press(Key::Tab);
        EXPECT_FLOAT_EQ(scroll.value(), want) << focused();
    }
    press(Key::Up);
    EXPECT_FLOAT_EQ(scroll.value(), 0.75f);
    scroll.topToBottom = false;  // value 0 at the bottom
    press(Key::Up);
    EXPECT_EQ(focused(), "entry2");
    EXPECT_FLOAT_EQ(scroll.value(), 0.5f);
    press(Key::Up);
    EXPECT_FLOAT_EQ(scroll.value(), 0.75f);
}

}  // namespace
