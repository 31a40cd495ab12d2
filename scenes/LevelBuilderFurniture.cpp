// The street furniture: what makes a street look lived in from the post and
// through the scope. It is placed by rule from the set's layout, never by
// hand: along the kerbs of every road, at the corners of its crossings, on the
// flat roofs and under the windows of the blocks that face a street.
//
// Every piece is one named mesh (engine/render/MeshBuilder) on one object
// without a collider, so a set gains a few dozen renderers that the renderer
// merges with the town, and the aim ray, the navigation mesh and the walking
// lines see the same town as ever. A piece is left out where someone walks
// or would be hidden from the post: the mission's people, civilians and
// wanderers, their paths and destinations, the boss car's drive and the
// bombs are all kept clear.
//
// Sections: the keep-clear check - the pieces - along the kerbs - crossings -
// roofs and windows.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/Visuals.h"
#include "scenes/LevelBuilder.h"

namespace scenes {

namespace {

using engine::Color;
using engine::MeshRenderer;
using engine::Object;
using engine::Scene;
using engine::Vec3;

// --- the keep-clear check ----------------------------------------------------------------------

// Where a piece would stand: its footprint's centre on the ground (or roof),
// its half size across (x, z in the world) and its height.
struct Box {
    Vec3 centre;
    Vec3 half;  // x, z: half the footprint; y: the full height above centre.y
    Vec3 lo() const { return {centre.x - half.x, centre.y, centre.z - half.z}; }
    Vec3 hi() const { return {centre.x + half.x, centre.y + half.y, centre.z + half.z}; }
};

// Does the segment a-b pass through the box (grown by `grow`)?
bool crosses(Vec3 a, Vec3 b, const Box& box, float grow) {
    return segmentCrossesBox(a, b, box.lo() - Vec3(grow), box.hi() + Vec3(grow));
}

// Distance on the ground from p to the segment a-b.
float groundDistance(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab(b.x - a.x, 0, b.z - a.z), ap(p.x - a.x, 0, p.z - a.z);
    float len = glm::dot(ab, ab);
    float t = len > 0 ? std::clamp(glm::dot(ap, ab) / len, 0.f, 1.f) : 0;
    return glm::length(ap - ab * t);
}

// A prop's footprint on the ground, as a box round its turned rectangle.
Box footprint(const PropSpec& p) {
    const float yaw = p.yaw * engine::kDeg2Rad, c = std::abs(std::cos(yaw)), s = std::abs(std::sin(yaw));
    return {p.position, {(p.size.x * c + p.size.z * s) / 2, p.size.y, (p.size.x * s + p.size.z * c) / 2}};
}

bool overlaps(const Box& a, const Box& b, float gap) {
    Vec3 alo = a.lo(), ahi = a.hi(), blo = b.lo(), bhi = b.hi();
    return alo.x < bhi.x + gap && blo.x < ahi.x + gap && alo.z < bhi.z + gap && blo.z < ahi.z + gap &&
           alo.y < bhi.y + gap && blo.y < ahi.y + gap;
}

// Is p (on the ground) on the strip of a street, grown by `grow`?
bool onStreet(const PropSpec& st, Vec3 p, float grow) {
    const float yaw = st.yaw * engine::kDeg2Rad, c = std::cos(yaw), s = std::sin(yaw);
    Vec3 d = p - st.position;
    float x = d.x * c - d.z * s, z = d.x * s + d.z * c;
    return std::abs(x) < st.size.x / 2 + grow && std::abs(z) < st.size.z / 2 + grow;
}

// Does any of the footprint (its corners, edge middles, centre) lie on the street?
bool onStreet(const PropSpec& st, const Box& b) {
    for (float i : {-1.f, 0.f, 1.f})
        for (float k : {-1.f, 0.f, 1.f})
            if (onStreet(st, b.centre + Vec3(i * b.half.x, 0, k * b.half.z), 0.1f)) return true;
    return false;
}

// What must stay clear: the lines people walk and the lines from the post's
// eye to everyone in the mission.
class KeepClear {
public:
    explicit KeepClear(const MissionSpec& m) : eye_(m.player.position + Vec3(0, 1.5f, 0)) {
        auto walk = [&](Vec3 from, const std::vector<Vec3>& points, bool closed) {
            std::vector<Vec3> line{from};
            line.insert(line.end(), points.begin(), points.end());
            if (closed && points.size() > 1) line.push_back(points.front());
            for (size_t i = 0; i + 1 < line.size(); ++i) walks_.push_back({line[i], line[i + 1], kWalkClear});
            if (line.size() == 1) walks_.push_back({from, from, kWalkClear});
            // Seen from the post all the way: a sight line every metre of the way.
            for (size_t i = 0; i + 1 < line.size(); ++i) {
                int steps = std::max(1, static_cast<int>(glm::length(line[i + 1] - line[i])));
                for (int k = 0; k <= steps; ++k)
                    seen_.push_back(glm::mix(line[i], line[i + 1], k / float(steps)));
            }
            seen_.push_back(from);
        };
        auto dest = [](const std::optional<Vec3>& d) {
            return d ? std::vector<Vec3>{*d} : std::vector<Vec3>{};
        };
        for (const PersonSpec& p : m.people) {
            walk(p.position, p.path.empty() ? dest(p.destination) : p.path.waypoints, !p.path.empty());
            if (p.destination && !p.path.empty()) walk(p.position, dest(p.destination), false);
        }
        for (const CivilianSpec& c : m.civilians) {
            walk(c.position, c.path.waypoints, true);
            if (c.destination) walk(c.position, dest(c.destination), false);
        }
        // Wanderers roam a circle: the whole of it is walked.
        for (const WandererSpec& w : m.wanderers)
            walks_.push_back({w.position, w.position, w.wanderRadius + 1});
        for (const BombSpec& b : m.bombs)
            if (!b.carried) walk(b.crate, {b.explosion}, false);
        if (m.bossCar) {
            walks_.push_back({m.bossCar->position, m.bossCar->stop, 3});
            walk(m.bossCar->stop, {}, false);
        }
        // Nothing at the player's feet, nor right under the post, where a
        // piece would fill the view and look the same in every set.
        walks_.push_back({m.player.position, m.player.position, kUnderThePost});
    }

    bool clear(const Box& b) const {
        const float r = std::max(b.half.x, b.half.z);
        for (const Walk& w : walks_)
            if (groundDistance(b.centre, w.a, w.b) < w.clear + r) return false;
        return seen(b);
    }

    // No sight line from the post passes through the box.
    bool seen(const Box& b) const {
        // Feet, chest and head of anyone anywhere on their way.
        for (Vec3 q : seen_)
            for (float h : {0.3f, 1.0f, 1.7f})
                if (crosses(eye_, q + Vec3(0, h, 0), b, kSightClear)) return false;
        return true;
    }

private:
    static constexpr float kUnderThePost = 12;  // metres round the post, on the ground
    static constexpr float kWalkClear = 1.5f;   // metres either side of a walking line (the curve strays)
    static constexpr float kSightClear = 0.3f;  // metres round a piece that no sight line may pass
    struct Walk {
        Vec3 a, b;
        float clear;
    };
    Vec3 eye_;
    std::vector<Walk> walks_;
    std::vector<Vec3> seen_;
};

// --- the pieces --------------------------------------------------------------------------------

struct Piece {
    const char* mesh;  // named mesh
    const char* name;  // object name
    Vec3 half;         // unturned: half across (the mesh's x), half along (its z), and the height
};

// The kerb's pieces, the road on their -x side. Names stay clear of the words
// that make a set sound like a yard or a guarded town.
const Piece kBollards{"bollards", "Bollards", {0.15f, 1.4f, 1.0f}};
const Piece kHydrant{"hydrant", "Hydrant", {0.3f, 0.3f, 0.85f}};
const Piece kSignpost{"signpost", "Signpost", {0.5f, 0.5f, 2.9f}};
const Piece kRoadSign{"road_sign", "RoadSign", {0.35f, 0.35f, 2.7f}};
const Piece kTrafficLight{"traffic_light", "TrafficLight", {0.35f, 0.35f, 3.7f}};
const Piece kShelter{"bus_shelter", "BusShelter", {0.85f, 2.0f, 2.6f}};
const Piece kPlanter{"planter", "Planter", {0.55f, 0.55f, 1.4f}};
const Piece kBikeRack{"bike_rack", "BikeRack", {0.95f, 1.3f, 1.1f}};
const Piece kScooter{"scooter", "Scooter", {0.4f, 0.95f, 1.2f}};
const Piece kPosterBoard{"poster_board", "PosterBoard", {0.3f, 0.75f, 2.3f}};
const Piece kCafe{"cafe_table", "CafeSet", {0.9f, 0.9f, 2.5f}};
// The arm at the top overhangs the road a little; the span's own check covers it.
const Piece kPole{"power_pole", "PowerPole", {0.3f, 0.3f, 8.8f}};
const Piece kPoleEnd{"power_pole_end", "PowerPole", {0.3f, 0.3f, 8.8f}};
// On the roofs and the walls.
const Piece kAirCon{"ac_unit", "AirConditioner", {0.55f, 0.55f, 0.75f}};
const Piece kCistern{"roof_tank", "RoofCistern", {1.0f, 1.0f, 2.8f}};
const Piece kDish{"satellite_dish", "SatelliteDish", {0.6f, 0.6f, 1.5f}};
const Piece kAerial{"antenna", "Aerial", {0.55f, 0.55f, 3.3f}};
const Piece kWindowBox{"window_box", "WindowBox", {0.6f, 0.3f, 0.5f}};

const Color kPaints[] = {{0.7f, 0.15f, 0.12f, 1},  {0.15f, 0.35f, 0.6f, 1}, {0.2f, 0.5f, 0.3f, 1},
                         {0.85f, 0.65f, 0.15f, 1}, {0.9f, 0.9f, 0.88f, 1},  {0.55f, 0.25f, 0.5f, 1}};

// Placing pieces: each one is checked against the set before it goes in.
class Dresser {
public:
    Dresser(Scene& s, const MissionSpec& m, Object& level) : s_(s), m_(m), clear_(m) {
        root_ = &s.create("Furniture", &level);
        for (const PropSpec& p : m.props)
            if (p.kind != "ground" && p.kind != "street")
                solids_.push_back(footprint(p));
            else if (p.kind == "street")
                streets_.push_back(p);
    }

    const std::vector<PropSpec>& streets() const { return streets_; }
    int placed() const { return placed_; }

    // A piece at `at` (world, on the ground or a roof) turned by `yaw`;
    // `ownBlock` lets a piece stand on (or against) one block's footprint.
    bool put(const Piece& piece, Vec3 at, float yaw, Color tint = {1, 1, 1, 1},
             const Box* ownBlock = nullptr) {
        Box b = boxOf(piece, at, yaw);
        if (!fits(b, ownBlock)) return false;
        place(piece, at, yaw, tint);
        return true;
    }

    Box boxOf(const Piece& piece, Vec3 at, float yaw) const {
        const float r = yaw * engine::kDeg2Rad, c = std::abs(std::cos(r)), s = std::abs(std::sin(r));
        return {at, {piece.half.x * c + piece.half.y * s, piece.half.z, piece.half.x * s + piece.half.y * c}};
    }

    bool fits(const Box& b, const Box* ownBlock = nullptr) const {
        if (ownBlock == nullptr)
            for (const PropSpec& st : streets_)
                if (onStreet(st, b)) return false;
        for (const Box& solid : solids_)
            if (&solid != ownBlock && !(ownBlock && sameBox(solid, *ownBlock)) && overlaps(b, solid, 0.25f))
                return false;
        for (const Box& other : taken_)
            if (overlaps(b, other, 0.2f)) return false;
        return clear_.clear(b);
    }

    void place(const Piece& piece, Vec3 at, float yaw, Color tint) {
        Object& o = s_.create(piece.name, root_);
        o.transform().setPosition(at);
        o.transform().setEulerAngles({0, yaw, 0});
        auto& m = o.add<MeshRenderer>();
        m.shape = MeshRenderer::Shape::Named;
        m.meshName = piece.mesh;
        m.color = tint;
        m.detail = true;  // dressing: the lowest quality goes without it
        taken_.push_back(boxOf(piece, at, yaw));
        ++placed_;
    }

    const MissionSpec& mission() const { return m_; }
    bool seen(const Box& b) const { return clear_.seen(b); }

private:
    static bool sameBox(const Box& a, const Box& b) { return a.centre == b.centre && a.half == b.half; }
    Scene& s_;
    const MissionSpec& m_;
    KeepClear clear_;
    Object* root_ = nullptr;
    std::vector<Box> solids_, taken_;
    std::vector<PropSpec> streets_;
    int placed_ = 0;
};

// A street's own frame: x across (the side), z along, on the ground.
struct StreetFrame {
    const PropSpec& st;
    Vec3 world(float x, float z) const {
        const float yaw = st.yaw * engine::kDeg2Rad, c = std::cos(yaw), s = std::sin(yaw);
        return st.position + Vec3(x * c + z * s, 0, -x * s + z * c);
    }
    // The yaw that turns a piece's -x toward the road from `side` (+1 or -1).
    float yawFacingRoad(float side) const { return st.yaw + (side > 0 ? 0.f : 180.f); }
};

int hashOf(Vec3 p) {
    return static_cast<int>(std::abs(p.x * 7.3f + p.z * 13.1f + p.y * 3.7f));
}

// --- along the kerbs ---------------------------------------------------------------------------

constexpr float kPoleSpan = 21;  // metres between power poles (the wires of the mesh reach the next)

void powerLine(Dresser& d, const StreetFrame& f, float side) {
    const PropSpec& st = f.st;
    const float x = side * (st.size.x / 2 + 0.45f), start = -side * (st.size.z / 2 - 2);
    const float yaw = f.yawFacingRoad(side);
    // The mesh's wires run along its +z: for the far side, +z is down the street.
    std::vector<Vec3> poles;
    for (float z = start; std::abs(z) <= st.size.z / 2 - 2; z += side * kPoleSpan)
        poles.push_back(f.world(x, z));
    std::vector<bool> ok(poles.size());
    for (size_t i = 0; i < poles.size(); ++i) ok[i] = d.fits(d.boxOf(kPole, poles[i], yaw));
    for (size_t i = 0; i < poles.size(); ++i) {
        if (!ok[i]) continue;
        bool wired = i + 1 < poles.size() && ok[i + 1];
        if (wired) {
            // The span's wires: a thin box from this pole's arm to the next one's.
            Vec3 a = poles[i], b = poles[i + 1];
            Box span{(a + b) * 0.5f + Vec3(0, 7.3f, 0),
                     {std::abs(b.x - a.x) / 2 + 0.9f, 1.5f, std::abs(b.z - a.z) / 2 + 0.9f}};
            wired = d.seen(span);  // people walk under the wires: only the sight lines count
        }
        d.place(wired ? kPole : kPoleEnd, poles[i], yaw, {1, 1, 1, 1});
    }
}

void kerbSide(Dresser& d, const StreetFrame& f, float side, int seed) {
    const PropSpec& st = f.st;
    const float kerb = st.size.x / 2 + 0.7f, yaw = f.yawFacingRoad(side);
    // One bus stop a long road, a little back from the kerb, on the near side.
    if (side < 0 && st.size.z > 60) d.put(kShelter, f.world(side * (kerb + 0.6f), st.size.z * 0.1f), yaw);
    const Piece* cycle[] = {&kPlanter,  &kBollards, &kHydrant,  &kBikeRack, &kPosterBoard,
                            &kSignpost, &kScooter,  &kBollards, &kRoadSign, &kPlanter};
    constexpr int kCycle = sizeof cycle / sizeof cycle[0];
    int slot = 0;
    for (float z = -st.size.z / 2 + 4; z <= st.size.z / 2 - 4; z += 6.5f, ++slot) {
        const Piece& piece = *cycle[(slot + seed + (side > 0 ? 3 : 0)) % kCycle];
        const float out = piece.half.x + 0.05f;
        Color tint = kPaints[(slot * 5 + seed) % 6];
        d.put(piece, f.world(side * (kerb - 0.2f + out), z), yaw, tint);
    }
}

// --- crossings ---------------------------------------------------------------------------------

// Where two roads cross, lights on two corners and street-name signs on the others.
void crossings(Dresser& d) {
    const auto& streets = d.streets();
    for (size_t i = 0; i < streets.size(); ++i)
        for (size_t j = i + 1; j < streets.size(); ++j) {
            const PropSpec &a = streets[i], &b = streets[j];
            if (a.size.x < 4 || b.size.x < 4) continue;
            // b's centre line across a: where along a it crosses.
            StreetFrame fa{a};
            const float yaw = a.yaw * engine::kDeg2Rad, c = std::cos(yaw), s = std::sin(yaw);
            Vec3 rel = b.position - a.position;
            float along = rel.x * s + rel.z * c;
            if (std::abs(along) > a.size.z / 2) continue;
            if (!onStreet(b, fa.world(0, along), 0.5f)) continue;
            const float hx = a.size.x / 2 + 0.6f, hz = b.size.x / 2 + 0.6f;
            int k = 0;
            for (float sx : {-1.f, 1.f})
                for (float sz : {-1.f, 1.f}) {
                    const Piece& piece = (sx * sz > 0) ? kTrafficLight : kSignpost;
                    d.put(piece, fa.world(sx * hx, along + sz * hz), fa.yawFacingRoad(sx), kPaints[k++ % 6]);
                }
        }
}

// --- roofs and windows -------------------------------------------------------------------------

bool coveredByRoof(const MissionSpec& m, const PropSpec& house) {
    Box top = footprint(house);
    top.centre.y = house.position.y + house.size.y - 0.5f;
    top.half.y = 1;
    for (const PropSpec& p : m.props)
        if (p.kind == "roof" && overlaps(footprint(p), top, 0)) return true;
    return false;
}

void house(Dresser& d, const PropSpec& p, const SetLayout& layout) {
    const Vec3 sz = p.size;
    const Box block = footprint(p);
    const int pick = hashOf(p.position);
    const float yaw = p.yaw * engine::kDeg2Rad, c = std::cos(yaw), s = std::sin(yaw);
    auto world = [&](Vec3 local) {
        return p.position + Vec3(local.x * c + local.z * s, local.y, -local.x * s + local.z * c);
    };
    // Clutter on a flat roof: air conditioners, a cistern, dishes, an aerial;
    // clear of the chimney stack at (-0.3, 0.2) of the roof.
    if (sz.y >= 5 && !coveredByRoof(d.mission(), p)) {
        const Piece* kinds[] = {&kAirCon, &kDish, &kCistern, &kAirCon, &kAerial};
        const Vec3 spots[] = {{0.25f, 0, -0.25f}, {0.3f, 0, 0.3f}, {-0.25f, 0, -0.3f}, {0.05f, 0, 0.0f}};
        const int count = 1 + pick % 3;
        for (int i = 0; i < count; ++i) {
            Vec3 local = spots[(pick + i) % 4] * Vec3(sz.x, 0, sz.z) + Vec3(0, sz.y + 0.3f, 0);
            d.put(*kinds[(pick + i * 2) % 5], world(local), p.yaw + 90.f * ((pick + i) % 4), {1, 1, 1, 1},
                  &block);
        }
    }
    // Window boxes in flower on the upper floors of a plain front (no shop, no balconies).
    const Vec3 n = facadeSide(p, layout);
    if (houseFront(p) != HouseFront::Plain) return;
    const Vec3 along(n.z, 0, -n.x);
    const float width = std::abs(n.x) > 0 ? sz.z : sz.x, depth = (std::abs(n.x) > 0 ? sz.x : sz.z) / 2;
    const float faceYaw = p.yaw + std::atan2(-n.x, -n.z) * engine::kRad2Deg;
    const int floors = std::max(1, static_cast<int>(sz.y / 3));
    for (int fl = 1; fl < floors; ++fl) {
        const float y = fl * 3 + 3 * 0.55f - 0.62f + 0.06f;
        if (y + 2 > sz.y) break;
        for (int k = -1; k <= 1; ++k) {
            if ((k + fl + pick) % 2) continue;
            Vec3 local = n * (depth + 0.22f) + along * (k * width * 0.3f) + Vec3(0, y, 0);
            d.put(kWindowBox, world(local), faceYaw, kPaints[(pick + k + fl + 6) % 6], &block);
        }
    }
}

}  // namespace

bool segmentCrossesBox(Vec3 a, Vec3 b, Vec3 lo, Vec3 hi) {
    float t0 = 0, t1 = 1;
    Vec3 d = b - a;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-6f) {
            if (a[i] < lo[i] || a[i] > hi[i]) return false;
            continue;
        }
        float u = (lo[i] - a[i]) / d[i], v = (hi[i] - a[i]) / d[i];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

int dressSet(Scene& s, const MissionSpec& m, Object& level) {
    Dresser d(s, m, level);
    const SetLayout layout = setLayout(m);
    // Corners first, so the lights stand where they belong, then the kerbs.
    crossings(d);
    // The mission's number turns the kerbs' cycle, so sets laid out alike
    // are not furnished alike.
    int seed = m.number;
    for (const PropSpec& st : d.streets()) {
        if (st.size.x < 4) continue;  // a lane, not a road
        StreetFrame f{st};
        powerLine(d, f, (seed % 2) ? -1.f : 1.f);
        for (float side : {-1.f, 1.f}) kerbSide(d, f, side, seed);
        ++seed;
    }
    for (const PropSpec& p : m.props)
        if (p.kind == "house") house(d, p, layout);
    // Café tables on the pavement in front of the shops.
    for (const PropSpec& p : m.props) {
        if (p.kind != "house" || houseFront(p) != HouseFront::Shop) continue;
        const Vec3 n = facadeSide(p, layout), along(n.z, 0, -n.x);
        const float width = std::abs(n.x) > 0 ? p.size.z : p.size.x;
        const float depth = (std::abs(n.x) > 0 ? p.size.x : p.size.z) / 2;
        const float yaw = p.yaw * engine::kDeg2Rad, c = std::cos(yaw), sn = std::sin(yaw);
        for (float u : {-0.3f, 0.05f}) {
            Vec3 local = n * (depth + 1.3f) + along * (u * width);
            Vec3 at = p.position + Vec3(local.x * c + local.z * sn, 0, -local.x * sn + local.z * c);
            d.put(kCafe, at, p.yaw, kPaints[hashOf(at) % 6]);
        }
    }
    return d.placed();
}

}  // namespace scenes
