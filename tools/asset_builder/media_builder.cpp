/*
 * Runs the whole media build: generated pictures, models, sounds and copied files pass through one
 * Writer, which puts each on disk and records its relative name. Contents of the two archives are
 * first written to staging folders, then read back from disk and packed, so staging has to be
 * finished before packing. The recorded names are compared with the manifest at the end, when one
 * is given. Helpers report failure by throwing, and buildMedia turns standard exceptions into the
 * error text of its result.
 */
#include "media_builder.hpp"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "assets/effects/effect_pictures.hpp"
#include "assets/image/bmp_writer.hpp"
#include "assets/image/jpeg_writer.hpp"
#include "assets/image/png_writer.hpp"
#include "assets/image/tga_writer.hpp"
#include "assets/models/creatures.hpp"
#include "assets/pictures/digit_pictures.hpp"
#include "assets/pictures/loading_pictures.hpp"
#include "assets/pictures/studio_emblem.hpp"
#include "assets/pictures/village_stills.hpp"
#include "assets/pictures/window_icon.hpp"
#include "assets/sound/sound_set.hpp"
#include "assets/village/village.hpp"
#include "rar_packer.hpp"
#include "resource_manifest.hpp"

namespace asset_builder {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr int kJpegQuality = 92;

// The folders of the scene archive; each is packed as a folder entry even while it is empty.
const char* const kSceneFolders[] = {"Data", "Meshes", "SFX", "Texture", "Texture/SkyBox", "Texture/eyes"};

// Sends every output file to one root folder and keeps their relative names in the order they were
// written. A name appears again if the same file is written twice.
class Writer {
  public:
    explicit Writer(fs::path root) : root_(std::move(root)) {}

    // Written beside the target and renamed over it, so an interrupted build never leaves a
    // half-written file that looks up to date.
    void write(const std::string& relative, const Bytes& bytes) {
        // An empty result counts as a failure of whatever made it, so copying an empty file stops
        // the build too.
        if (bytes.empty()) {
            throw std::runtime_error("nothing to write for " + relative);
        }
        const fs::path target = root_ / relative;
        fs::create_directories(target.parent_path());
        fs::path temporary = target;
        // The suffix is added after the full name, as in BITMAP_432.bmp.part, which is what
        // clearOldOutput looks for.
        temporary += ".part";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            // Closing flushes the last buffered bytes, so the test has to come after it to notice
            // a write that fails late. It also frees the file before the rename.
            out.close();
            if (!out) {
                throw std::runtime_error("cannot write " + temporary.string());
            }
        }
        fs::rename(temporary, target);
        // Recorded after the rename, so a listed name stands for a completed file.
        written_.push_back(relative);
    }

    // Previews pass through write() and are therefore recorded as well, under names starting with
    // preview/. With previews off, nothing is encoded.
    void preview(const std::string& name, const assets::Canvas& picture) {
        if (previews_) {
            write("preview/" + name + ".png", assets::encodePng(picture));
        }
    }

    void setPreviews(bool on) { previews_ = on; }
    const fs::path& root() const { return root_; }
    std::vector<std::string>& written() { return written_; }

  private:
    fs::path root_;
    bool previews_ = true;
    std::vector<std::string> written_;
};

// A resource as the media folder names it: <Type>_<id>.<ext>.
bool isResourceFileName(const std::string& name) {
    const std::size_t underscore = name.rfind('_');
    const std::size_t dot = name.rfind('.');
    if (underscore == std::string::npos || underscore == 0 || dot == std::string::npos ||
        dot < underscore + 2 || dot + 1 == name.size()) {
        return false;
    }
    for (std::size_t i = underscore + 1; i < dot; ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return false;
        }
    }
    return true;
}

// The folder shows exactly what ships: resources of an earlier run (a text since removed, say)
// and pieces of an interrupted one go before anything is written.
void clearOldOutput(const fs::path& dir) {
    // Removing the staging trees matters for packing as well: collectDirectory takes every regular
    // file it finds there, including leftovers.
    for (const char* transient : {"stage452", "stage453", "preview"}) {
        fs::remove_all(dir / transient);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // The .part test is needed besides the name test: in BITMAP_432.bmp.part the last dot
        // follows "bmp", so the digit check fails. Files with other names are left alone.
        if (entry.is_regular_file() && (isResourceFileName(name) || entry.path().extension() == ".part")) {
            fs::remove(entry.path());
        }
    }
}

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path.string());
    }
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return bytes;
}

// The pictures go below stage452 to be packed, while their previews go to the separate preview
// folder and stay out of the archive.
void stageDigits(Writer& out) {
    for (const assets::DigitPicture& digit : assets::makeDigitPictures()) {
        out.write("stage452/Digits/" + digit.fileName,
                  assets::encodeJpeg(digit.picture, {kJpegQuality, true}));
        out.preview(fs::path(digit.fileName).stem().string(), digit.picture);
    }
}

Bytes encodeSound(const assets::sound::ShippedSound& sound) {
    Bytes bytes;
    if (!assets::sound::encode(sound, bytes)) {
        throw std::runtime_error("cannot encode " + sound.path);
    }
    return bytes;
}

// The scene's generators write their files under stage453/<folder>; everything there is packed.
void stageScene(Writer& out) {
    // Folders are made up front because the packer lists what is on disk; one that receives no
    // file would otherwise be missing from the archive.
    for (const char* folder : kSceneFolders) {
        fs::create_directories(out.root() / "stage453" / folder);
    }
    for (const assets::models::ModelFile& file : assets::models::allCreatureFiles()) {
        out.write("stage453/" + file.path, file.bytes);
    }
    // hardware_concurrency may return 0 when the count is unknown, so at least one thread is asked
    // for.
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (const assets::village::VillageFile& file : assets::village::buildVillage(threads).files) {
        out.write("stage453/" + file.path, file.bytes);
    }
    for (const assets::effects::EffectPicture& picture : assets::effects::effectPictures()) {
        out.write("stage453/" + picture.path, picture.bytes);
        // Folder separators become underscores to keep previews in one flat folder:
        // Texture/eyes/a.tga gives Texture_eyes_a.png. Keeping the folder in the name separates
        // equal file names from different folders.
        std::string name = fs::path(picture.path).replace_extension().generic_string();
        std::replace(name.begin(), name.end(), '/', '_');
        out.preview(name, picture.preview);
    }
    for (const assets::sound::ShippedSound& effect : assets::sound::makeEffects()) {
        out.write("stage453/" + effect.path, encodeSound(effect));
    }
}

void writeMusic(Writer& out) {
    out.write("SOUND_468.ogg", encodeSound(assets::sound::makeMusic()));
}

// Reads the stage folder as it is on disk at this moment, so files staged later would be left out.
// The archive itself goes through Writer and is recorded like any other resource.
void pack(Writer& out, const std::string& stage, const std::string& name,
          const packer::PackOptions& options) {
    out.write(name, packer::packArchive(packer::collectDirectory(out.root() / stage), options));
}

void writePictures(Writer& out) {
    const assets::Canvas preview = assets::paintPreviewStill();
    out.write("BITMAP_432.bmp", assets::encodeBmp24(preview));
    out.preview("BITMAP_432", preview);

    const assets::Canvas icon = assets::paintWindowIcon();
    out.write("ICON_224.bmp", assets::encodeBmp32(icon));
    out.preview("ICON_224", icon);

    const assets::Canvas dialog = assets::paintDialogPicture();
    out.write("BITMAP_434.bmp", assets::encodeBmp24(dialog));
    out.preview("BITMAP_434", dialog);

    const assets::Canvas emblem = assets::paintStudioEmblem();
    out.write("BITMAP_437.bmp", assets::encodeBmp24(emblem));
    out.preview("BITMAP_437", emblem);

    const assets::Canvas plate = assets::paintTitlePlate();
    out.write("CustomData_478.tga", assets::encodeTga32(plate));
    out.preview("CustomData_478", plate);
    // These three resources share one clear picture and get no preview.
    for (const char* corner : {"CustomData_479.tga", "CustomData_480.tga", "CustomData_481.tga"}) {
        out.write(corner, assets::encodeTga32(assets::paintClearCell()));
    }

    const assets::Canvas background = assets::paintLoadingBackground();
    out.write("CustomData_483.jpg", assets::encodeJpeg(background, {kJpegQuality, false}));
    out.preview("CustomData_483", background);
}

// The texts the manifest names, as copies into the media folder.
void addManifestCopies(const Manifest& manifest, const fs::path& manifestPath,
                       std::vector<std::pair<fs::path, std::string>>& copies) {
    for (const ManifestEntry& e : manifest.entries) {
        if (!e.source.empty()) {
            // Sources are relative to the manifest's own folder, not the working directory:
            // res/list.txt naming a.txt reads res/a.txt. They are added after the caller's copies,
            // so on an equal name the manifest's file is written last and stays.
            copies.emplace_back(manifestPath.parent_path() / e.source, e.fileName());
        }
    }
}

// A resource made but not listed would ship unlinked; one listed but not made cannot be linked.
void checkAgainstManifest(const Manifest& manifest, const std::vector<std::string>& written) {
    std::vector<std::string> listed;
    for (const ManifestEntry& e : manifest.entries) {
        listed.push_back(e.fileName());
        if (std::find(written.begin(), written.end(), listed.back()) == written.end()) {
            throw std::runtime_error("the manifest lists " + listed.back() +
                                     ", which the build does not make");
        }
    }
    for (const std::string& name : written) {
        // Staged files and previews are recorded too, and preview/BITMAP_432.png even passes the
        // name test, so paths with a folder are excluded. Copies without the resource name form
        // are ignored as well.
        if (isResourceFileName(name) && name.find('/') == std::string::npos &&
            std::find(listed.begin(), listed.end(), name) == listed.end()) {
            throw std::runtime_error(name + " is made but not in the resource manifest");
        }
    }
}

}  // namespace

MediaBuildResult buildMedia(const MediaBuildOptions& options) {
    MediaBuildResult result;
    if (options.outDir.empty()) {
        result.error = "no output folder given";
        return result;
    }
    Writer out(options.outDir);
    out.setPreviews(options.previews);
    try {
        Manifest manifest;
        std::vector<std::pair<fs::path, std::string>> copies = options.copies;
        // The manifest is read before the output folder is touched, so one that cannot be read or
        // parsed leaves the previous build in place.
        if (!options.manifest.empty()) {
            manifest = readManifest(options.manifest);
            if (!manifest.error.empty()) {
                throw std::runtime_error(options.manifest.string() + ": " + manifest.error);
            }
            addManifestCopies(manifest, options.manifest, copies);
        }
        // The folder must exist first, because clearOldOutput iterates over it and that throws for
        // a missing one.
        fs::create_directories(options.outDir);
        clearOldOutput(options.outDir);
        stageDigits(out);
        stageScene(out);
        // The braces fill PackOptions in declaration order, method then endBlock. The entry time
        // keeps its fixed default.
        pack(out, "stage452", "MediaData_452.rar", {packer::PackMethod::Stored, true});
        pack(out, "stage453", "MediaData_453.rar", {packer::PackMethod::Compressed, false});
        writePictures(out);
        writeMusic(out);
        for (const auto& [source, name] : copies) {
            out.write(name, readFile(source));
        }
        // Has to follow the last write, or resources still to come would be reported as not made.
        // A mismatch fails the build but leaves the files on disk.
        if (!options.manifest.empty()) {
            checkAgainstManifest(manifest, out.written());
        }
        result.ok = true;
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    // Filled after a failure too, and then names the files completed before it.
    result.written = std::move(out.written());
    return result;
}

}  // namespace asset_builder
