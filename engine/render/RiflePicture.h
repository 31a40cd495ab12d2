#pragma once
// The steps of a rifle's picture that need no OpenGL, so they are testable
// headless: where the portrait camera stands so that the model fills the
// picture, and how the renders of the model are put together into one
// picture with a clean, see-through background.
//
// The picture is taken in several renders of the same portrait scene: the key
// light (with the ambient light) against black and against white, which
// tells exactly how much of each pixel the model covers, and one render
// against black for every further light (a rim light from behind), added on.
// The renders are made larger than the picture and averaged down, which
// smooths the edges.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Scene;
}

namespace engine::render {

// The pictures' size in pixels: a rifle's proportions, and enough for the
// armory's big picture at 2560 x 1440 (520 units wide there, 1040 pixels);
// mip-maps serve the small uses.
inline constexpr int kRiflePictureW = 1024, kRiflePictureH = 256;
inline constexpr int kRiflePictureSupersample = 2;  // renders are this many times larger each way

// Where a camera turned by `rotation`, with vertical field of view `fovY`
// degrees and width / height `aspect`, stands so that every point lies in
// its view and the points fill it: the tighter of the two directions leaves
// `margin` (a share of the half width or height) free on both sides, the
// other is centred.
Vec3 framedCameraPosition(const std::vector<Vec3>& points, const Quat& rotation, float fovY, float aspect,
                          float margin);

// The corners of the world bounds of every enabled mesh renderer in `scene`.
std::vector<Vec3> meshCorners(Scene& scene);

// One picture from its renders, each `w * ss` by `h * ss` RGBA pixels with the
// bottom row first (as OpenGL reads them): the model against black and
// against white, and further lights against black. Returns `w` by `h` pixels,
// top row first, premultiplied by their coverage (so filtering the picture,
// mip-maps too, never darkens its edges).
std::vector<uint8_t> composeRiflePicture(const std::vector<uint8_t>& onBlack,
                                         const std::vector<uint8_t>& onWhite,
                                         const std::vector<std::vector<uint8_t>>& moreLights, int w, int h,
                                         int ss);

}  // namespace engine::render
