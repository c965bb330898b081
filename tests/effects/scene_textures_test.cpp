/*
 * Checks how effect pictures from an archive in memory reach the emitters and the eye ring. The
 * fixture packs small pictures, one broken entry and no blue spark; the test loads them all,
 * compares each effect's texture reference with the manager's entries, then draws three emitters
 * to see which texture was bound.
 */
#include "effects/scene_textures.hpp"
#include "effects_scene.hpp"
#include "platform/message_box.hpp"
#include "tools/archive/rar_packer.hpp"

namespace {

// A 2 x 2 picture (32-bit TGA, rows top first) the texture manager can make a texture of.
std::vector<std::uint8_t> tinyTga() {
    // An 18-byte TGA header, all zero but for type 2 (uncompressed true colour), width and height
    // 2, 32 bits a pixel, and a descriptor giving 8 alpha bits and a top-left origin. Four pixels
    // of 4 bytes follow, 34 bytes in all.
    std::vector<std::uint8_t> t(18, 0);
    t[2] = 2;
    t[12] = 2;
    t[14] = 2;
    t[16] = 32;
    t[17] = 0x28;
    for (int i = 0; i < 4; ++i) {
        t.insert(t.end(), {40, 40, 40, 255});
    }
    return t;
}

class SceneTextures : public EffectsScene {
  protected:
    // An archive with every effect picture but the blue spark's; the fog's bytes are no picture.
    void SetUp() override {
        EffectsScene::SetUp();
        std::vector<packer::PackEntry> entries;
        for (const char* name :
             {"Texture\\Smoke.tga", "Texture\\particle.jpg", "Texture\\FLARE_red.jpg",
              "Texture\\FLARE_green.jpg", "Texture\\FLARE_yellow.jpg", "Texture\\eyes\\eye02.tga",
              "Texture\\eyes\\eye03.tga", "Texture\\eyes\\eye04.tga", "Texture\\eyes\\eye05.tga",
              "Texture\\eyes\\eye06.tga"}) {
            // The .jpg entries hold TGA bytes too and are still expected to load, so the extension
            // alone must not decide how a picture is decoded.
            entries.push_back({name, false, tinyTga()});
        }
        entries.push_back({"Texture\\Fog.tga", false, {1, 2, 3, 4, 5, 6, 7, 8}});
        archiveBytes_ = packer::packArchive(entries, {packer::PackMethod::Compressed, false});
        // The view only points into archiveBytes_, so that vector must stay alive and unchanged
        // while archive_ is in use.
        archive_.data = archiveBytes_.data();
        archive_.size = static_cast<std::uint32_t>(archiveBytes_.size());
        set_ = std::make_unique<effects::EffectSet>();
    }
    std::vector<std::uint8_t> archiveBytes_;
    media::ResourceView archive_;
    std::unique_ptr<effects::EffectSet> set_;
    effects::EyeRing eyes_;
};

TEST_F(SceneTextures, MadeInTheirOrderUnsharedAndMissingOrBrokenOnesLeaveTheEffectUntextured) {
    platform::RecordingMessageBoxes boxes;
    // Declared after boxes, so it is destroyed first and the sink never outlives the recorder it
    // was given.
    platform::ScopedMessageBoxSink sink(boxes);
    // A texture of the same name made earlier is not shared.
    const std::vector<std::uint8_t> tga = tinyTga();
    textures_.createFromMemory(tga.data(), tga.size(), "Smoke.tga", "Texture/", true);

    effects::loadSceneTextures(*set_, eyes_, textures_, archive_);

    using effects::Emitter;
    struct Expected {
        const render::TextureRef& ref;
        const char* name;
        std::int32_t index;
    };
    // The earlier texture holds index 0, so these start at 1. The missing blue spark uses up no
    // index, while the broken fog keeps 2. Eye pictures fill the frames backwards, from eye02 in
    // frame 4 to eye06 in frame 0.
    const Expected expected[] = {
        {set_->emitter(Emitter::Smoke).texture(), "Smoke.tga", 1},
        {set_->emitter(Emitter::Fog).texture(), "Fog.tga", 2},
        {set_->emitter(Emitter::SkullFire).texture(), "particle.jpg", 3},
        {set_->emitter(Emitter::SparkBlue).texture(), "", -1},
        {set_->emitter(Emitter::SparkRed).texture(), "FLARE_red.jpg", 4},
        {set_->emitter(Emitter::SparkGreen).texture(), "FLARE_green.jpg", 5},
        {set_->emitter(Emitter::SparkYellow).texture(), "FLARE_yellow.jpg", 6},
        {eyes_.frameTexture(4), "eye02.tga", 7},
        {eyes_.frameTexture(3), "eye03.tga", 8},
        {eyes_.frameTexture(2), "eye04.tga", 9},
        {eyes_.frameTexture(1), "eye05.tga", 10},
        {eyes_.frameTexture(0), "eye06.tga", 11},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(e.ref.index, e.index) << e.name;
        EXPECT_EQ(e.ref.nameText(), e.name);
        if (e.index >= 0) {
            EXPECT_EQ(e.ref.folderText(), "Texture/") << e.name;
            EXPECT_EQ(textures_.entry(e.index)->loaded, e.index != 2) << e.name;
        }
    }
    // The fog's bytes cannot be decoded: one warning that names it, and the fog draws untextured.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Warning!");
    EXPECT_NE(boxes.shown[0].text.find("Fog.tga"), std::string::npos);

    auto& fog = set_->emitter(Emitter::Fog);
    fog.init(800, false, pool_);
    fog.spawn(0, 0, 100, 0, 0, 0, 1, 1, 1, 10, 255, effects::kFadeInAndOut);
    auto& blue = set_->spark(0);
    blue.init(800, true, pool_);
    blue.spawn(0, 0, 100, 0, 0, 0, 1, 1, 1, 10, 255, effects::kFadeInAndOut);
    auto& red = set_->spark(1);
    red.init(800, true, pool_);
    red.spawn(0, 0, 100, 0, 0, 0, 1, 1, 1, 10, 255, effects::kFadeInAndOut);
    const std::size_t mark = record().draws.size();
    for (effects::ParticleSystem* e : {&fog, &blue, &red}) {
        // At age 0 a particle that fades in has brightness 0; one step brings it to age 1 of 10,
        // which gives 255 x 1 / 5 = 51.
        e->update(1);
        e->draw(90, 0, renderer());
    }
    ASSERT_EQ(record().draws.size(), mark + 3);
    // Fog has an entry that did not load and blue has no entry at all; both bind nothing. Red
    // shows that a loaded texture survives the init made after loading.
    EXPECT_EQ(record().draws[mark].textureIds[0], -1);
    EXPECT_EQ(record().draws[mark + 1].textureIds[0], -1);
    EXPECT_NE(record().draws[mark + 2].textureIds[0], -1);
}

}  // namespace
