// The game's icon, drawn here at build time: a rifle scope's view over the
// town's roofs at dusk, with the cross-hair and its red dot.
//
//   make_icon OUTDIR SIZE...   writes OUTDIR/SIZExSIZE/sniper.png for each SIZE
//
// Every pixel is the average of 4x4 samples of the shapes below, so the
// edges stay smooth down to 16 pixels; lines never get thinner than about
// one pixel, so the cross-hair still reads at that size.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Paints `top` over `under` with coverage `c` (0..1).
Rgba over(Rgba under, Rgba top, float c) {
    return mix(under, top, std::clamp(c, 0.f, 1.f) * top.a);
}

float smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

// The roof line of the town, as the height of the skyline at x (-1..1).
float skyline(float x) {
    const float roofs[][3] = {
        // left edge, right edge, height; gables rise to a point in the middle
        {-1.0f, -0.62f, -0.12f}, {-0.62f, -0.30f, 0.05f}, {-0.30f, -0.05f, -0.20f},
        {-0.05f, 0.28f, 0.12f},  {0.28f, 0.55f, -0.06f},  {0.55f, 1.0f, -0.16f},
    };
    float h = -0.35f;
    for (const auto& r : roofs)
        if (x >= r[0] && x < r[1]) {
            const float mid = (r[0] + r[1]) / 2, half = (r[1] - r[0]) / 2;
            const float gable = 0.14f * (1 - std::abs(x - mid) / half);
            h = r[2] + gable;
        }
    // A church tower between the second and third roofs.
    if (x > -0.36f && x < -0.24f) h = std::max(h, 0.32f);
    if (x > -0.33f && x < -0.27f) h = std::max(h, 0.46f - std::abs(x + 0.30f) * 3.0f);
    return h;
}

// One sample at (x, y) in -1..1, y upwards. `px` is one pixel in these units.
Rgba sample(float x, float y, float px) {
    const float r = std::hypot(x, y);
    const float line = std::max(0.045f, 1.1f * px);  // the cross-hair's half width... never under a pixel

    // The scope's body: a dark metal ring with a lighter rim.
    Rgba c{};
    const float body = 0.97f, lens = 0.80f;
    const Rgba metal{0.10f, 0.11f, 0.13f, 1}, rim{0.36f, 0.38f, 0.42f, 1};
    c = over(c, metal, smoothstep(body + px, body - px, r));
    c = over(c, rim,
             smoothstep(body + px, body - px, r) * smoothstep(body - 3.5f * px - 0.06f, body - 0.02f, r));

    // Through the lens: a dusk sky over the roofs, faintly green as optics are.
    const float inLens = smoothstep(lens + px, lens - px, r);
    if (inLens > 0) {
        const Rgba skyLow{0.98f, 0.62f, 0.30f, 1}, skyHigh{0.30f, 0.36f, 0.58f, 1};
        Rgba view = mix(skyLow, skyHigh, smoothstep(-0.3f, 0.8f, y));
        const Rgba town{0.16f, 0.14f, 0.20f, 1};
        view = over(view, town, smoothstep(skyline(x) + px, skyline(x) - px, y));
        // One lit window in the tower, where the target stands.
        const Rgba lamp{1.0f, 0.86f, 0.45f, 1};
        view = over(view, lamp,
                    (std::abs(x + 0.30f) < 0.025f + px / 2 && std::abs(y - 0.20f) < 0.04f) ? 1.f : 0.f);
        // The lens darkens towards its edge.
        view = mix(view, Rgba{0, 0, 0, 1}, 0.55f * smoothstep(0.45f, lens, r));
        c = over(c, view, inLens);

        // The cross-hair: thick posts from the edge, thin lines to a gap at the centre.
        const Rgba ink{0.02f, 0.02f, 0.02f, 1};
        const float thin = std::max(0.018f, 0.6f * px);
        auto bar = [&](float along, float across, float from, float width) {
            return smoothstep(width + px / 2, width - px / 2, std::abs(across)) *
                   smoothstep(from - px / 2, from + px / 2, std::abs(along));
        };
        const float gap = 0.12f;
        float ch = std::max(
            {bar(x, y, 0.45f, line), bar(y, x, 0.45f, line), bar(x, y, gap, thin), bar(y, x, gap, thin)});
        c = over(c, ink, ch * inLens);
        const Rgba red{0.92f, 0.10f, 0.08f, 1};
        const float dot = std::max(0.05f, 1.2f * px);
        c = over(c, red, smoothstep(dot + px, dot - px, r));
    }
    return c;
}

bool writeIcon(const std::filesystem::path& file, int size) {
    constexpr int kSub = 4;
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    const float px = 2.f / size;
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            Rgba sum{};
            for (int sj = 0; sj < kSub; ++sj)
                for (int si = 0; si < kSub; ++si) {
                    const float x = -1 + (i + (si + 0.5f) / kSub) * px;
                    const float y = 1 - (j + (sj + 0.5f) / kSub) * px;
                    const Rgba s = sample(x, y, px);
                    // Sum premultiplied, so the transparent corners add no colour.
                    sum.r += s.r * s.a, sum.g += s.g * s.a, sum.b += s.b * s.a, sum.a += s.a;
                }
            unsigned char* p = &pixels[(static_cast<size_t>(j) * size + i) * 4];
            const float a = sum.a / (kSub * kSub);
            auto channel = [&](float premultiplied) {
                const float v = sum.a > 0 ? premultiplied / sum.a : 0;
                return static_cast<unsigned char>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
            };
            p[0] = channel(sum.r);
            p[1] = channel(sum.g);
            p[2] = channel(sum.b);
            p[3] = static_cast<unsigned char>(std::lround(std::clamp(a, 0.f, 1.f) * 255));
        }
    return stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icon OUTDIR SIZE...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (int k = 2; k < argc; ++k) {
        const int size = std::atoi(argv[k]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "make_icon: size '%s' is not 8..1024\n", argv[k]);
            return 2;
        }
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        std::error_code ec;
        std::filesystem::create_directories(out / dir, ec);
        if (!writeIcon(out / dir / "sniper.png", size)) {
            std::fprintf(stderr, "make_icon: cannot write %s\n", (out / dir / "sniper.png").c_str());
            return 1;
        }
    }
    return 0;
}
