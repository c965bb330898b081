/*
 * Checks an EmdDocument and turns it into the bytes of a mesh file. writeEmd runs check over the
 * whole document before it creates the writer, then writes the header, materials, bones and
 * objects, handing vertices and groups to the helpers below. Several lists are written without a
 * count of their own, because their length follows from one already written; check enforces those
 * matches, so the helpers can write without testing.
 */
#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "assets/models/emd_document.hpp"
#include "model/emd_format.hpp"
#include "platform/byte_io.hpp"

namespace assets::models {

namespace {

using platform::ByteWriter;

[[noreturn]] void refuse(const std::string& what) {
    throw std::invalid_argument("EMD document: " + what);
}

// The format has no lengths to recover from, so a document that would not read back is an
// authoring fault: stop before writing it.
void check(const EmdDocument& d) {
    // Works from the outside in: each index or size is tested before it is used to reach the next
    // level, so the order of the tests matters.
    for (const EmdObject& o : d.objects) {
        for (const EmdVertex& v : o.vertices) {
            for (const EmdWeight& w : v.weights) {
                if (w.bone >= d.bones.size()) {
                    refuse(o.name + ": weight names bone " + std::to_string(w.bone));
                }
            }
            for (const EmdNormal& n : v.normals) {
                // writeVertex stores no count for these offsets. A vertex with two weights and a
                // normal with three offsets would shift everything after it.
                if (n.offsets.size() != v.weights.size()) {
                    refuse(o.name + ": a normal needs one offset per weight");
                }
                for (std::size_t i = 0; i < n.offsets.size(); ++i) {
                    if (n.offsets[i].bone != v.weights[i].bone) {
                        refuse(o.name + ": normal offsets must repeat the vertex's bones");
                    }
                }
            }
        }
        for (const EmdGroup& g : o.groups) {
            // kNoMaterial is the lowest value allowed, for a group without a material. Widening to
            // 64 bits keeps the comparison signed; against an unsigned size a negative index would
            // turn into a huge one.
            if (g.material < model::emd::kNoMaterial ||
                g.material >= static_cast<std::int64_t>(d.materials.size())) {
                refuse(o.name + ": group names material " + std::to_string(g.material));
            }
            for (const auto& set : g.uvSets) {
                // The file gives a face count per group but none per set. This also keeps the
                // lookup by set and face further down within range.
                if (set.size() != g.faces.size()) {
                    refuse(o.name + ": a coordinate set needs one triple per face");
                }
            }
            for (std::size_t f = 0; f < g.faces.size(); ++f) {
                for (int k = 0; k < 3; ++k) {
                    const std::uint32_t p = g.faces[f].position[k];
                    if (p >= o.vertices.size()) {
                        refuse(o.name + ": face names vertex " + std::to_string(p));
                    }
                    const EmdVertex& v = o.vertices[p];
                    // Normal and coordinate indices count within the vertex at this corner, not
                    // across the object, so their limit changes from corner to corner.
                    if (g.faces[f].normal[k] >= v.normals.size()) {
                        refuse(o.name + ": face names a missing normal");
                    }
                    // At most the first two lists of a vertex need a matching set in the group;
                    // further lists are written but not tested against the faces.
                    const std::size_t used = std::min<std::size_t>(v.uvLists.size(), 2);
                    if (g.uvSets.size() < used) {
                        refuse(o.name + ": fewer coordinate sets than the vertex has lists");
                    }
                    for (std::size_t s = 0; s < used; ++s) {
                        if (g.uvSets[s][f][k] >= v.uvLists[s].size()) {
                            refuse(o.name + ": face names a missing coordinate entry");
                        }
                    }
                }
            }
        }
    }
}

void writeVec3(ByteWriter& out, Vec3 v) {
    out.f32(v.x);
    out.f32(v.y);
    out.f32(v.z);
}

void writeWeight(ByteWriter& out, const EmdWeight& w) {
    out.u32(w.bone);
    out.f32(w.weight);
    writeVec3(out, w.offset);
}

// Writes the weight count once; it serves for the vertex's weights and again for the offsets of
// each normal.
void writeVertex(ByteWriter& out, const EmdVertex& v) {
    writeVec3(out, v.position);
    out.u32(static_cast<std::uint32_t>(v.weights.size()));
    for (const EmdWeight& w : v.weights) {
        writeWeight(out, w);
    }
    out.u32(static_cast<std::uint32_t>(v.normals.size()));
    for (const EmdNormal& n : v.normals) {
        writeVec3(out, n.normal);
        // No count goes before these: a normal has as many offsets as the vertex has weights.
        for (const EmdWeight& w : n.offsets) {
            writeWeight(out, w);
        }
    }
    out.u32(static_cast<std::uint32_t>(v.uvLists.size()));
    for (const auto& list : v.uvLists) {
        out.u32(static_cast<std::uint32_t>(list.size()));
        for (Vec2 uv : list) {
            out.f32(uv.x);
            out.f32(uv.y);
        }
    }
}

// Stores by kind, not by face: position indices of all faces, then all normal indices, then each
// coordinate set. For two faces that is 6 positions, 6 normals and 6 entries per set, all sized by
// the one face count.
void writeGroup(ByteWriter& out, const EmdGroup& g) {
    out.i32(g.material);
    out.u32(static_cast<std::uint32_t>(g.faces.size()));
    for (const EmdFace& f : g.faces) {
        for (std::uint32_t i : f.position) {
            out.u32(i);
        }
    }
    for (const EmdFace& f : g.faces) {
        for (std::uint32_t i : f.normal) {
            out.u32(i);
        }
    }
    out.u32(static_cast<std::uint32_t>(g.uvSets.size()));
    for (const auto& set : g.uvSets) {
        for (const auto& triple : set) {
            for (std::uint32_t i : triple) {
                out.u32(i);
            }
        }
    }
}

}  // namespace

std::vector<std::uint8_t> writeEmd(const EmdDocument& document) {
    // Must come first: a refused document throws here, before any byte is produced.
    check(document);
    ByteWriter out;
    out.raw(model::emd::kMagic);
    out.u16(model::emd::kVersion);
    out.u32(static_cast<std::uint32_t>(document.materials.size()));
    for (const EmdMaterial& m : document.materials) {
        writeVec3(out, m.ambient);
        writeVec3(out, m.diffuse);
        writeVec3(out, m.specular);
        out.f32(m.power);
        out.u32(m.wrapU);
        out.u32(m.wrapV);
        out.cstring(m.texture);
        out.cstring(m.lightmap);
    }
    out.u32(static_cast<std::uint32_t>(document.bones.size()));
    for (const EmdBone& b : document.bones) {
        out.cstring(b.name);
        out.i32(b.parent);
    }
    out.u32(static_cast<std::uint32_t>(document.objects.size()));
    for (const EmdObject& o : document.objects) {
        out.cstring(o.name);
        out.u32(static_cast<std::uint32_t>(o.vertices.size()));
        for (const EmdVertex& v : o.vertices) {
            writeVertex(out, v);
        }
        out.u32(static_cast<std::uint32_t>(o.groups.size()));
        for (const EmdGroup& g : o.groups) {
            writeGroup(out, g);
        }
    }
    // The writer is local and finished with, so its buffer is moved out instead of copied.
    return std::move(out.bytes());
}

}  // namespace assets::models
