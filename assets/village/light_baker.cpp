/*
 * Bakes the light falling on the village's parts into one picture per light map page. For each
 * page the surface index says which face lies under each texel, worker threads share out the rows,
 * and `Baker::light` adds up sky, moon and point lights by casting rays through the triangles. The
 * finished texels are then spread outwards over the empty ones and copied to a canvas. The baker
 * is built once and only read while the threads run; each texel has its own random sequence,
 * seeded from its place, so the draws do not depend on the number of threads.
 */
#include "assets/village/light_baker.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "assets/village/ray_caster.hpp"
#include "assets/village/texel_samples.hpp"
#include "world/named_places.hpp"
#include "world/world_layout.hpp"

namespace assets::village {

namespace place = ::world::place;

namespace {

using models::cross;
using models::dot;
using models::normalize;

// Each step can be undone, so different inputs give different results. Zero maps to zero, which is
// why the callers add something to a plain counter first.
std::uint32_t hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

struct Sequence {
    std::uint32_t state;
    float next() {
        state = hash(state + 0x9E3779B9u);
        // Keeps the top 24 bits, which a float holds exactly, so the result stays in [0, 1) and
        // cannot round up to 1.
        return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
    }
    // A point of the unit disk, by rejection (no angles).
    Vec2 disk() {
        // About 79 in 100 points of the square fall inside the disk, so the number of draws used
        // varies from call to call.
        for (;;) {
            const float x = next() * 2.0f - 1.0f, y = next() * 2.0f - 1.0f;
            if (x * x + y * y < 1.0f) {
                return {x, y};
            }
        }
    }
};

// Two unit vectors across `n` (Duff et al.'s branch-free basis).
void basis(Vec3 n, Vec3& t, Vec3& b) {
    const float sign = std::copysign(1.0f, n.z);
    // `n` must have unit length. Taking the sign of n.z keeps the divisor at least 1 in size: for
    // n.z = -1 it is -2 and `a` is 0.5, where a fixed +1 would divide by zero.
    const float a = -1.0f / (sign + n.z);
    const float c = n.x * n.y * a;
    t = {1.0f + sign * n.x * n.x * a, sign * c, -sign * n.x};
    b = {c, sign + n.y * n.y * a, -n.y};
}

const Vec3 kMoon{0.60f, 0.68f, 0.86f};
const Vec3 kSkyZenith{0.085f, 0.11f, 0.22f};
const Vec3 kSkyHorizon{0.11f, 0.13f, 0.21f};
// Added for the blocked share of a sky ray, so that enclosed corners do not go fully black.
const Vec3 kBounce{0.035f, 0.045f, 0.07f};

// Foliage lets some light through; glowing panes and embers sit round the lights themselves.
float opacityOf(std::uint32_t surface) {
    switch (surface) {
        case kFirNeedles:
            return 0.5f;
        case kDryGrass:
            return 0.3f;
        case kWindow:
        case kEmber:
            return 0.0f;
        default:
            return 1.0f;
    }
}

// The lane's strip lies just above the ground it hides; the ground's light ignores it, so the
// grass that rises over the strip's border is not darkened by the strip beneath it.
constexpr std::uint32_t kLaneLayer = 1;

// Leaves values up to 0.7 alone and bends brighter ones towards 1 without reaching it: 1.0 becomes
// 0.7 + 0.3 * 0.3 / 0.6 = 0.85. The slope is 1 on both sides of 0.7, so no edge shows there.
float tone(float c) {
    return c <= 0.7f ? c : 0.7f + 0.3f * (c - 0.7f) / (c - 0.7f + 0.3f);
}

// Keeps references to the parts and lights, so both must outlive it. `light` is const and keeps
// its random state on the stack, which lets the threads share one baker.
class Baker {
  public:
    Baker(const std::vector<Part>& parts, const std::vector<PointLight>& lights, const BakeSettings& s)
        : parts_(parts), lights_(lights), settings_(s), caster_(triangles(parts)), surfaces_(parts) {
        // The direction is the way the moonlight travels; negated, it points from a surface to the
        // moon.
        const world::Point d = world::kMoonlightDirection;
        toMoon_ = normalize(Vec3{-d.x, -d.y, -d.z});
        basis(toMoon_, moonT_, moonB_);
    }

    const SurfaceIndex& surfaces() const { return surfaces_; }

    // The three ray counts in the settings are divisors here and in `warm`, so they must be above
    // zero.
    Vec3 light(const SurfacePoint& s, std::uint32_t seed) const {
        if (isSelfLit(static_cast<Surface>(parts_[s.part].mesh.faces[s.face].material))) {
            return {1.0f, 1.0f, 1.0f};
        }
        Sequence rng{seed};
        // The triangles carry layer 0 or 1, so ~0u matches none of them and nothing is ignored.
        const std::uint32_t ignored = parts_[s.part].object == "Ground" ? kLaneLayer : ~0u;
        const Vec3 n = s.normal;
        // Lifted off the surface so that rays do not start on the very face they leave.
        const Vec3 origin = s.position + n * 0.8f;
        Vec3 t, b;
        basis(n, t, b);
        Vec3 sum{0, 0, 0};
        // Sky light: cosine-weighted rays, the sky's colour where they get out.
        Vec3 sky{0, 0, 0};
        for (int i = 0; i < settings_.skyRays; ++i) {
            const Vec2 d = rng.disk();
            // Raising an even spread over the disk onto the hemisphere makes directions near the
            // normal more frequent in proportion to the cosine. The rays can therefore be averaged
            // as they are; a further cosine factor would count it twice.
            const float z = std::sqrt(std::max(0.0f, 1.0f - d.x * d.x - d.y * d.y));
            const Vec3 dir = t * d.x + b * d.y + n * z;
            const float open = caster_.transmission(origin, dir, 420.0f, ignored);
            const float up = std::clamp(dir.y, 0.0f, 1.0f);
            const Vec3 skyColour = kSkyHorizon + (kSkyZenith - kSkyHorizon) * up;
            // A ray that gets a quarter through adds a quarter of the sky colour and three
            // quarters of the bounce colour.
            sky += skyColour * open + kBounce * (1.0f - open);
        }
        sum += sky * (1.0f / static_cast<float>(settings_.skyRays));
        // Moonlight through a small disc, for soft shadow edges.
        const float facing = dot(n, toMoon_);
        if (facing > 0.0f) {
            float lit = 0.0f;
            for (int i = 0; i < settings_.moonRays; ++i) {
                const Vec2 d = rng.disk();
                const Vec3 dir = normalize(toMoon_ + (moonT_ * d.x + moonB_ * d.y) * 0.03f);
                // Nothing stands above the top of the box: the ray can stop there.
                const float reach = (place::kMaxY + 1.0f - origin.y) / std::max(dir.y, 0.05f);
                lit += caster_.transmission(origin, dir, reach, ignored);
            }
            sum += kMoon * (facing * lit / static_cast<float>(settings_.moonRays));
        }
        for (const PointLight& l : lights_) {
            sum += warm(l, origin, n, rng, ignored);
        }
        return {tone(sum.x), tone(sum.y), tone(sum.z)};
    }

  private:
    // The light of one lamp at `origin`: its colour scaled by distance, by the angle to the
    // surface and by the share of rays that reach it.
    Vec3 warm(const PointLight& l, Vec3 origin, Vec3 n, Sequence& rng, std::uint32_t ignored) const {
        const Vec3 d = l.at - origin;
        const float dist2 = dot(d, d);
        // Past the reach `f` below would be negative, and squaring it would make the light grow
        // again with distance.
        if (dist2 >= l.reach * l.reach) {
            return {0, 0, 0};
        }
        const float dist = std::sqrt(dist2);
        // Lets light creep round the edge: a surface facing the lamp gets 1, one edge-on 0.3 / 1.3
        // = 0.23, and it ends where the cosine falls to -0.3.
        const float wrap = (dot(n, d) / std::max(dist, 1e-3f) + 0.3f) / 1.3f;
        if (wrap <= 0.0f) {
            return {0, 0, 0};
        }
        // Squared in the result, this gives a quarter of the strength at half the reach and fades
        // to nothing at the reach itself.
        const float f = 1.0f - dist / l.reach;
        float vis = 0.0f;
        for (int i = 0; i < settings_.lightRays; ++i) {
            const Vec2 j = rng.disk();
            // Picks a point in an upright cylinder round the lamp, `size` in radius and in half
            // height, which softens the shadows. Braces fix the order of evaluation, so the draws
            // come in the same order everywhere.
            const Vec3 target = l.at + Vec3{j.x, rng.next() * 2.0f - 1.0f, j.y} * l.size;
            const Vec3 to = target - origin;
            const float len = models::length(to);
            if (len > 1e-3f) {
                // The ray stops half the lamp's size short of its target, so that what lies right
                // at the target does not shade it.
                vis += caster_.transmission(origin, to * (1.0f / len), std::max(0.0f, len - l.size * 0.5f),
                                            ignored);
            }
        }
        return l.colour * (f * f * wrap * vis / static_cast<float>(settings_.lightRays));
    }

    static std::vector<Triangle> triangles(const std::vector<Part>& parts) {
        std::vector<Triangle> out;
        for (const Part& p : parts) {
            for (const models::Face& f : p.mesh.faces) {
                out.push_back({p.mesh.positions[f.corner[0]], p.mesh.positions[f.corner[1]],
                               p.mesh.positions[f.corner[2]], opacityOf(f.material),
                               p.object == "Road" ? kLaneLayer : 0u});
            }
        }
        return out;
    }

    const std::vector<Part>& parts_;
    const std::vector<PointLight>& lights_;
    BakeSettings settings_;
    RayCaster caster_;
    SurfaceIndex surfaces_;
    Vec3 toMoon_, moonT_, moonB_;
};

}  // namespace

// Each pass grows the covered area by one texel, diagonals included, and marks the new texels in
// `covered`. What is still empty at the end gets the mean colour.
void dilate(std::vector<Vec3>& texels, std::vector<std::uint8_t>& covered, int width, int height,
            int passes) {
    auto at = [&](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    };
    for (int pass = 0; pass < passes; ++pass) {
        // New texels are marked in a copy, so a pass averages only texels covered before it began
        // and the growth does not run along the scan direction.
        std::vector<std::uint8_t> next = covered;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (covered[at(x, y)] != 0) {
                    continue;
                }
                Vec3 sum{0, 0, 0};
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < width && ny < height && covered[at(nx, ny)] != 0) {
                            sum += texels[at(nx, ny)];
                            ++n;
                        }
                    }
                }
                if (n > 0) {
                    texels[at(x, y)] = sum * (1.0f / static_cast<float>(n));
                    next[at(x, y)] = 1;
                }
            }
        }
        covered.swap(next);
    }
    Vec3 mean{0, 0, 0};
    double count = 0;
    for (std::size_t i = 0; i < texels.size(); ++i) {
        if (covered[i] != 0) {
            mean += texels[i];
            count += 1;
        }
    }
    // The fixed dark blue avoids a division by zero on a page where nothing is covered.
    mean = count > 0 ? mean * static_cast<float>(1.0 / count) : Vec3{0.1f, 0.12f, 0.2f};
    for (std::size_t i = 0; i < texels.size(); ++i) {
        if (covered[i] == 0) {
            texels[i] = mean;
        }
    }
}

std::vector<Canvas> bakeLightMaps(const std::vector<Part>& parts, const LightLayout& layout,
                                  const std::vector<PointLight>& lights, const BakeSettings& settings) {
    const Baker baker(parts, lights, settings);
    std::vector<Canvas> pages;
    for (std::size_t page = 0; page < layout.pageSizes.size(); ++page) {
        const int size = layout.pageSizes[page];
        const std::vector<TexelSample> samples =
            baker.surfaces().texelSamples(layout, static_cast<std::uint32_t>(page), size);
        std::vector<Vec3> texels(samples.size());
        // Bytes rather than `std::vector<bool>`, whose packed bits could not be written by several
        // threads at once.
        std::vector<std::uint8_t> covered(samples.size(), 0);
        std::atomic<int> nextRow{0};
        auto work = [&] {
            // The atomic counter hands each row to one thread, so no two threads write the same
            // texel and no lock is needed.
            for (int y = nextRow++; y < size; y = nextRow++) {
                for (int x = 0; x < size; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                          static_cast<std::size_t>(x);
                    // A negative part marks a texel with no surface under it; it stays uncovered
                    // for `dilate` to fill.
                    if (samples[i].part < 0) {
                        continue;
                    }
                    const SurfacePoint s = baker.surfaces().surfacePoint(samples[i]);
                    texels[i] = baker.light(
                        s, hash(static_cast<std::uint32_t>(i) ^ hash(static_cast<std::uint32_t>(page) + 1u)));
                    covered[i] = 1;
                }
            }
        };
        std::vector<std::thread> pool;
        // Counts from 1 because the calling thread works too: a setting of 4 starts three more.
        for (int t = 1; t < std::max(1, settings.threads); ++t) {
            pool.emplace_back(work);
        }
        work();
        // The rows must be complete before `dilate` reads them, and the threads use locals of this
        // turn of the loop.
        for (std::thread& t : pool) {
            t.join();
        }
        dilate(texels, covered, size, size, 2 * kGutter);
        Canvas canvas(size, size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const Vec3 c = texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                      static_cast<std::size_t>(x)];
                canvas.setPixel(x, y, {c.x, c.y, c.z, 1.0f});
            }
        }
        pages.push_back(std::move(canvas));
    }
    return pages;
}

}  // namespace assets::village
