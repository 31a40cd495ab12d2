// The loading scene (scene 1, and scene 5 as a second door): a bar that
// fills with the background load, and the `Loading` component that routes.
#include "engine/scene/Scene.h"
#include "game/core/Loading.h"
#include "scenes/Builders.h"
#include "scenes/MenuUi.h"

namespace scenes {

namespace {

using engine::Object;
using engine::Scene;

engine::Image& buildLoadingBar(Scene& s, Object& canvas) {
    ui::image(s, canvas, "LoadingBarBack", {{0.5f, 0.8f}, {0, 0}, {900, 36}}, ui::kPanel);
    auto& bar = ui::image(s, canvas, "LoadingBar", {{0.5f, 0.8f}, {0, 0}, {900, 36}}, ui::kButton);
    bar.fillMethod = engine::Image::Fill::Horizontal;
    bar.fillAmount = 0;
    return bar;
}

}  // namespace

void buildLoading(Scene& s) {
    Object& canvas = ui::canvas(s, "Canvas");
    ui::backdrop(s, canvas);
    ui::page(s, canvas, "Background").add<engine::Image>().color = ui::kDark;
    ui::text(s, canvas, "LoadingText", "加载中…", {{0.5f, 0.7f}, {0, 0}, {400, 60}}, 32);
    auto& bar = buildLoadingBar(s, canvas);
    s.create("Loading").add<game::Loading>().loadingBar = engine::Ref<engine::Image>(&bar);
}

}  // namespace scenes
