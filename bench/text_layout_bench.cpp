// The price of laying out a busy screen's texts the way the renderer does
// every frame it draws: every visible text of the main menu at 1920 x 1080,
// in Chinese and in English (where a few header labels do not fit at their
// size and are set smaller).
//
//   TextLayoutMainMenu/0   Chinese        TextLayoutMainMenu/1   English
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/app/Runtime.h"
#include "engine/core/Language.h"
#include "engine/core/Settings.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiLayout.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Visuals.h"
#include "scenes/Game.h"
#include "scenes/SceneList.h"

namespace {

using namespace engine;

void TextLayoutMainMenu(benchmark::State& state) {
    Prefs::install(std::make_unique<MemoryPrefs>());
    Prefs::setInt("init", 1);
    Prefs::setInt("FirstTime", -1);
    setSettings(Settings{});
    scenes::resetProcessState();
    settings().language = state.range(0) ? "en" : "zh";
    render::Font font;
    std::string error;
    if (!font.loadGameFaces(&error)) {
        state.SkipWithError(("no font: " + error).c_str());
        return;
    }
    Runtime rt;
    scenes::registerSceneList(rt.scenes());
    rt.scenes().loadScene(scenes::kMainMenu);
    for (int i = 0; i < 2; ++i) rt.frame(1.f / 60.f);
    const Vec2 window{1920, 1080};
    Screen::setCurrent(1920, 1080, false);
    const auto ui = render::layoutUi(rt.scenes().liveScenes(), window);
    size_t glyphs = 0, texts = 0;
    for (auto _ : state) {
        glyphs = texts = 0;
        for (const auto& n : ui.nodes) {
            const Text* t = n.object->get<Text>();
            if (!t || !t->enabled() || t->text.empty()) continue;
            auto quads = render::layoutText(font, render::parseRichText(t->text, t->richText), t->fontSize,
                                            t->color, t->alignment, n.rect, n.pixelsPerUnit);
            glyphs += quads.size();
            ++texts;
            benchmark::DoNotOptimize(quads.data());
        }
    }
    state.counters["texts"] = static_cast<double>(texts);
    state.counters["glyphs"] = static_cast<double>(glyphs);
    settings().language = "zh";
    Screen::setCurrent(1280, 720, false);
}

}  // namespace

BENCHMARK(TextLayoutMainMenu)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
