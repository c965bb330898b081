#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/models/authoring_math.hpp"

namespace assets::models {

// The contents of a mesh file, field for field, before they become bytes.

struct EmdWeight {
    std::uint32_t bone = 0;
    float weight = 0;
    Vec3 offset;  // the position or normal in that bone's rest space
};

struct EmdNormal {
    Vec3 normal;
    std::vector<EmdWeight> offsets;  // one per weight of the vertex, same bones and weights
};

struct EmdVertex {
    Vec3 position;
    std::vector<EmdWeight> weights;
    std::vector<EmdNormal> normals;
    std::vector<std::vector<Vec2>> uvLists;
};

struct EmdFace {
    std::uint32_t position[3] = {0, 0, 0};
    std::uint32_t normal[3] = {0, 0, 0};
};

struct EmdGroup {
    std::int32_t material = -1;
    std::vector<EmdFace> faces;
    // uvSets[s][f][k]: the entry in list s of the vertex at corner k of face f.
    std::vector<std::vector<std::array<std::uint32_t, 3>>> uvSets;
};

struct EmdObject {
    std::string name;
    std::vector<EmdVertex> vertices;
    std::vector<EmdGroup> groups;
};

struct EmdMaterial {
    Vec3 ambient{0.5f, 0.5f, 0.5f};
    Vec3 diffuse{1, 1, 1};
    Vec3 specular{0, 0, 0};
    float power = 0;
    std::uint32_t wrapU = 1;
    std::uint32_t wrapV = 1;
    std::string texture;
    std::string lightmap;
};

struct EmdBone {
    std::string name;
    std::int32_t parent = -1;
};

struct EmdDocument {
    std::vector<EmdMaterial> materials;
    std::vector<EmdBone> bones;
    std::vector<EmdObject> objects;
};

// The mesh file's bytes: header "emd\0", version 0x0300, then materials, bones and objects.
// Throws std::invalid_argument for a document whose indices would not read back.
std::vector<std::uint8_t> writeEmd(const EmdDocument& document);

}  // namespace assets::models
