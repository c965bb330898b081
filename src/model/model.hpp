#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "math/frustum.hpp"
#include "math/matrix.hpp"
#include "media/resources.hpp"
#include "model/animation_data.hpp"
#include "model/mesh_data.hpp"
#include "platform/gfx/device.hpp"
#include "render/buffer_pool.hpp"
#include "render/texture_manager.hpp"

namespace model {

// The loaders' failure code.
constexpr gfx::Result kEFail = gfx::kFail;
// Where materials find their pictures in the scene archive.
constexpr std::string_view kTextureFolder = "Texture\\";

struct ModelMaterial {
    std::string textureName;  // as the file has them, whatever their length
    std::string lightmapName;
    render::TextureRef texture;
    render::TextureRef lightmap;
    std::uint32_t wrapU = 0;  // non-zero: repeat, zero: mirror
    std::uint32_t wrapV = 0;
    gfx::Material lighting;  // kept with the material; drawing uses the device's one material
};

struct Bone {
    std::string name;
    std::int32_t parent = -1;  // kept; the keys are absolute, playback never reads it
    math::Matrix pose = math::Matrix::identity();
};

// One loaded mesh with its animations, placed and drawn as a whole. The scene map draws one model
// at several places per frame by changing its transform between draws.
class Model {
  public:
    // Loads an EMD image: checks all of it, then builds one vertex buffer per object with faces and
    // one 16-bit index buffer per group with faces in `pool`, which the model keeps for skinning and
    // drawing. 0 or kEFail; a model that failed holds nothing and draws nothing. Loading replaces
    // whatever the model held before.
    gfx::Result loadModel(std::string_view path, std::span<const std::uint8_t> image,
                          render::BufferPool& pool);
    // The same for a file outside the archives.
    gfx::Result loadModel(std::string_view path, render::BufferPool& pool);
    // The same for an image that parseEmd has already read into `parsed` (on any thread); `parsed`
    // false: the image was refused, and the model holds nothing, as above.
    gfx::Result loadModel(MeshData&& data, bool parsed, render::BufferPool& pool);
    // Makes the materials' textures and light maps from the "Texture\" folder of the archive in
    // `archive`, sharing textures of the same name. Names the archive lacks stay untextured.
    void loadModelTextures(render::TextureManager& textures, media::ResourceView& archive);

    // Appends an animation with one track per bone of the loaded mesh. 0 or kEFail.
    gfx::Result loadAnimation(std::string_view path, std::span<const std::uint8_t> image);
    gfx::Result loadAnimation(std::string_view path);
    // A model that stays still keeps its mesh in its buffers only: the copies in memory, there for
    // skinning, go (the boxes that cull it stay). Does nothing to a model with animations.
    void releaseMeshCopies();
    void selectAnimation(std::int64_t index);
    void setAnimationTime(float t);
    void advanceAnimation(float dt);
    float animationDuration() const;
    float keyInterval() const;
    // Poses the bones at the current time and rewrites the vertex buffers.
    void skin();

    void setScale(float sx, float sy, float sz);
    float fitSizeY(float size);
    void setRotation(math::Matrix rotation);
    void setAngles(float ax, float ay, float az);
    void setPosition(float x, float y, float z);

    // Opaque groups, then alpha groups, culled per object against `frustum`; skins first when the
    // time moved. Leaves blending and alpha testing off, the destination blend at one and stage 0
    // addressing at repeat.
    void drawModel(gfx::Device& device, const math::Frustum& frustum);

    // Set directly by the scene.
    std::uint32_t alphaReference = 0;
    bool blendOpaquePass = false;
    std::uint8_t rotationOrder = 0;

    const std::vector<MeshObject>& objects() const { return objects_; }
    const std::vector<ModelMaterial>& materials() const { return materials_; }
    const std::vector<Bone>& bones() const { return bones_; }
    const std::vector<ModelAnimation>& animations() const { return animations_; }
    std::uint32_t boneCount() const { return static_cast<std::uint32_t>(bones_.size()); }
    std::uint32_t animationCount() const { return static_cast<std::uint32_t>(animations_.size()); }
    std::uint32_t currentAnimation() const { return currentAnimation_; }
    float time() const { return time_; }
    bool needsSkinning() const { return needsSkinning_; }
    std::uint16_t trianglesDrawn() const { return trianglesDrawn_; }
    const math::Matrix& world() const { return world_; }
    const math::Matrix& normalisation() const { return normalisation_; }
    const math::Matrix& rotation() const { return rotation_; }
    const math::Vector3& boundsMin() const { return boundsMin_; }
    const math::Vector3& boundsMax() const { return boundsMax_; }
    const math::Vector3& scale() const { return scale_; }
    const math::Vector3& position() const { return position_; }
    const math::Vector3& angles() const { return angles_; }
    const math::Vector3& scaledHalfExtent() const { return scaledHalfExtent_; }

  private:
    void clear();
    void rebuildNormalisation();
    void rebuildWorld();
    void poseBones();
    bool objectVisible(const MeshObject& o, const math::Frustum& frustum) const;
    bool boxVisible(const Vector3& boxMin, const Vector3& boxMax, const math::Frustum& frustum) const;
    void drawGroup(gfx::Device& device, const MeshObject& o, const FaceGroup& g,
                   const math::Frustum& frustum) const;

    render::BufferPool* pool_ = nullptr;
    render::TextureManager* textures_ = nullptr;
    std::vector<MeshObject> objects_;
    std::vector<ModelMaterial> materials_;
    std::vector<Bone> bones_;
    std::vector<ModelAnimation> animations_;
    std::uint32_t currentAnimation_ = 0;
    float time_ = 0;
    bool needsSkinning_ = false;
    math::Vector3 position_, angles_;
    math::Matrix rotation_ = math::Matrix::identity();
    math::Matrix normalisation_ = math::Matrix::identity();
    math::Matrix world_ = math::Matrix::identity();
    std::uint16_t trianglesDrawn_ = 0;
    math::Vector3 scaledHalfExtent_, negativeHalfExtent_;
    math::Vector3 boundsMax_, boundsMin_;
    math::Vector3 scale_{1, 1, 1};
};

}  // namespace model
