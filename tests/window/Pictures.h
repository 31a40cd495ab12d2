#pragma once
// What the window tests read back from their screenshots: where the pictures
// go, a loaded picture, and two rough measures of what was drawn.
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Math.h"
#include "engine/ui/Widgets.h"

namespace windowtest {

// $SNIPER_SCREENSHOT_DIR (the build tree under ctest), made if missing.
inline std::string shotDir() {
    const char* d = std::getenv("SNIPER_SCREENSHOT_DIR");
    std::string dir = d && *d ? d : (std::filesystem::temp_directory_path() / "sniper-screenshots").string();
    std::filesystem::create_directories(dir);
    return dir;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    engine::Vec3 at(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * w + x) * 3;
        return engine::Vec3(rgb[i], rgb[i + 1], rgb[i + 2]);
    }
};

// Empty (w = h = 0) when the file cannot be read.
inline Picture load(const std::string& path) {
    Picture p;
    int n = 0;
    if (unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 3)) {
        p.rgb.assign(data, data + static_cast<size_t>(p.w) * p.h * 3);
        stbi_image_free(data);
    }
    return p;
}

// Distinct colours (quantised), a rough measure of "something was drawn".
inline int colourCount(const Picture& p) {
    std::set<int> seen;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3 * 7)
        seen.insert((p.rgb[i] >> 3) << 10 | (p.rgb[i + 1] >> 3) << 5 | (p.rgb[i + 2] >> 3));
    return static_cast<int>(seen.size());
}

// Pixels inside `r` within `tolerance` of `colour` (0..255 per channel).
inline int countNear(const Picture& p, const engine::Rect& r, engine::Vec3 colour, float tolerance) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(p.h, static_cast<int>(r.y + r.h)); ++y)
        for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(p.w, static_cast<int>(r.x + r.w)); ++x)
            if (glm::length(p.at(x, y) - colour) < tolerance) ++n;
    return n;
}

}  // namespace windowtest
