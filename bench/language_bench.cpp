// The price of putting texts into the language in force where they are drawn:
// the whole of a busy menu's texts, every frame, in Chinese (a copy) and in
// English (from the cache, and worked out afresh).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Language.h"

namespace {

// About what the main menu with its top bar shows at once.
std::vector<std::string> menuTexts() {
    std::vector<std::string> texts = {"开始",   "设置",       "每日奖励",   "幸运转盘", "商店",    "广告",
                                      "军械库", "区域",       "退出",       "评分",     "隐私",    "更多",
                                      "能量满", "快转动 !!!", "画质",       "低",       "中",      "高",
                                      "音量",   "灵敏度",     "语言：中文", "Tolmaro",  "10 / 10", "1500"};
    for (int level = 1; level <= 16; ++level) texts.push_back("等级 " + std::to_string(level));
    return texts;
}

void LocalizeMenu(benchmark::State& state, engine::Language lang) {
    const auto texts = menuTexts();
    for (auto _ : state)
        for (const std::string& t : texts) benchmark::DoNotOptimize(engine::localized(t, lang));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
void LocalizeMenuChinese(benchmark::State& state) {
    LocalizeMenu(state, engine::Language::Chinese);
}
void LocalizeMenuEnglish(benchmark::State& state) {
    LocalizeMenu(state, engine::Language::English);
}

// A counter that changes every frame: never in the cache.
void LocalizeFreshNumbers(benchmark::State& state) {
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            engine::localized("炸弹即将爆炸：" + std::to_string(n++) + " 秒", engine::Language::English));
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(LocalizeMenuChinese);
BENCHMARK(LocalizeMenuEnglish);
BENCHMARK(LocalizeFreshNumbers);
