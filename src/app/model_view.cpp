#include "app/model_view.hpp"

#include <algorithm>

#include "media/media_archive.hpp"
#include "media/resources.hpp"
#include "render/buffer_pool.hpp"
#include "render/texture_manager.hpp"

namespace app {
namespace {

bool inArchive(const media::ResourceView& archive, const std::string& path) {
    const std::vector<media::ArchiveEntryInfo> entries = media::listEntries(archive);
    return std::any_of(entries.begin(), entries.end(), [&](const media::ArchiveEntryInfo& entry) {
        return media::entryNameMatches(entry.name, path);
    });
}

}  // namespace

void ModelView::configure(const DeveloperSwitches& switches) {
    active_ = switches.showsModel();
    yawDegrees_ = switches.yawDegrees;
    request_ = model::ModelViewRequest{};
    request_.meshPath = switches.showModel;
    request_.motionPath = switches.motion;
}

bool ModelView::load(std::string& error) {
    media::ResourceView archive;
    media::openMediaResource(archive, media::resource_id::kSceneArchive);
    // Telling a mistyped path from a broken file saves a look into the archive listing.
    for (const std::string* path : {&request_.meshPath, &request_.motionPath}) {
        if (!path->empty() && !inArchive(archive, *path)) {
            error = *path + " is not in the scene archive";
            return false;
        }
    }
    if (!viewer_.load(request_, render::bufferPool(), render::textureManager(), archive)) {
        error = request_.motionPath.empty()
                    ? request_.meshPath + " does not load as a model"
                    : request_.meshPath + " with the motion " + request_.motionPath + " does not load";
        return false;
    }
    return true;
}

void ModelView::drawFrame(gfx::Device& device, std::uint32_t timeMs) {
    device.beginScene();
    viewer_.drawFrame(device, static_cast<float>(timeMs), yawDegrees_);
    device.endScene();
    device.present();
}

}  // namespace app
