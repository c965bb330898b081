/*
 * Produces every file of the village in memory, together with figures on its size and the time
 * each stage took. The parts are first laid out on light map pages, and that one layout serves
 * both the exported mesh and the baker. Baked pages, surface pictures, the moon and the sky are
 * then encoded and added to the file list.
 */
#include "assets/village/village.hpp"

#include <chrono>

#include "assets/image/jpeg_writer.hpp"
#include "assets/models/emd_export.hpp"
#include "assets/models/primitives.hpp"
#include "assets/village/environment_file.hpp"
#include "assets/village/light_baker.hpp"
#include "assets/village/sky_pictures.hpp"
#include "assets/village/surfaces.hpp"

namespace assets::village {

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Turns a name with backslashes into an archive path: "SkyBox\Sky.jpg" gives
// "Texture/SkyBox/Sky.jpg".
std::string texturePath(const std::string& name) {
    std::string path = "Texture/" + name;
    for (char& c : path) {
        c = c == '\\' ? '/' : c;
    }
    return path;
}

// A plain sphere; the scene gives it its height.
std::vector<std::uint8_t> moonMesh() {
    const Mesh sphere = models::sphere(100.0f, 24, 14);
    models::EmdMaterial m;
    m.ambient = {1, 1, 1};
    m.texture = "Moon.jpg";
    return models::writeEmd(models::exportDocument({m}, nullptr, {{"Moon", &sphere, 1}}));
}

}  // namespace

VillageBuild buildVillage(int threads) {
    VillageBuild build;
    Clock::time_point t = Clock::now();
    std::vector<Part> parts = environmentParts();
    // The mesh written below and the bake both rely on this layout, so `parts` must keep its order
    // and shapes from here on, or the light would land on the wrong surfaces.
    const LightLayout layout = layOutLightMaps(parts);
    build.figures.charts = layout.chartCount;
    build.figures.lightMapSizes = layout.pageSizes;
    const models::EmdDocument document = environmentDocument(parts, layout, build.figures.objects);
    build.files.push_back({"Meshes/env.EMD", models::writeEmd(document)});
    build.figures.layoutSeconds = since(t);

    t = Clock::now();
    std::vector<PointLight> lights = hutLights();
    for (const PointLight& l : propLights()) {
        lights.push_back(l);
    }
    BakeSettings settings;
    settings.threads = threads;
    const std::vector<Canvas> pages = bakeLightMaps(parts, layout, lights, settings);
    build.figures.bakeSeconds = since(t);

    t = Clock::now();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        build.files.push_back({texturePath(lightMapName(p)), encodeJpeg(pages[p], {92, true})});
    }
    for (std::uint32_t s = 0; s < kSurfaceCount; ++s) {
        SurfacePicture picture = surfacePicture(static_cast<Surface>(s));
        // A braced list is evaluated left to right: the name is read before the bytes are moved
        // out of `picture`.
        build.files.push_back({texturePath(picture.name), std::move(picture.bytes)});
    }
    build.files.push_back({"Meshes/moon.EMD", moonMesh()});
    build.files.push_back({"Texture/Moon.jpg", encodeJpeg(paintMoonSurface(256), {90, true})});
    build.files.push_back(
        {"Texture/SkyBox/Background03.jpg", encodeJpeg(paintHorizon(2048, 1024), {92, true})});
    build.files.push_back({"Texture/SkyBox/Sky.jpg", encodeJpeg(paintSkyDome(2048), {92, true})});
    build.figures.encodeSeconds = since(t);
    return build;
}

}  // namespace assets::village
