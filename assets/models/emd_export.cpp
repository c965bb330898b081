/*
 * Turns authoring meshes into the indexed records of an EmdDocument. exportObject gathers the face
 * corners around each position, then builds one vertex per used position with its clustered
 * normals, distinct coordinates and bone offsets, noting for each face corner which entries it
 * took. A last pass reads those notes to sort the faces into material groups. exportDocument lists
 * the skeleton's bones in order and passes the same skeleton to each object, so bone indices in
 * the weights match the document's bone list.
 */
#include "assets/models/emd_export.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace assets::models {

namespace {

struct Corner {
    std::uint32_t face;
    int k;
};

// Union-find lookup. It also shortens the path by pointing visited entries at their grandparents,
// so it changes parent: with 0 -> 1 -> 2, looking up 0 leaves 0 -> 2.
std::uint32_t findRoot(std::vector<std::uint32_t>& parent, std::uint32_t i) {
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

// The angle in radians at corner k, used as that face's weight in the shared normal. A square's
// corner split into two triangles gives 45 + 45 degrees, the same pull as an unsplit 90, so the
// triangulation does not tilt the normal.
float cornerAngle(const Mesh& m, const Face& f, int k) {
    const Vec3 p = m.positions[f.corner[k]];
    const Vec3 a = normalize(m.positions[f.corner[(k + 1) % 3]] - p);
    const Vec3 b = normalize(m.positions[f.corner[(k + 2) % 3]] - p);
    // Rounding can push the dot product just past 1, where acos gives NaN.
    return std::acos(std::clamp(dot(a, b), -1.0f, 1.0f));
}

// Reduces a weight list to at most four distinct bones. Bone 2 at 0.5, bone 5 at 0.3 and bone 2
// again at 0.2 become bone 2 at 0.7 and bone 5 at 0.3. If no weight exceeds 1e-3 the result is
// empty and the vertex is exported unbound.
std::vector<Influence> cleanWeights(std::vector<Influence> w) {
    std::sort(w.begin(), w.end(), [](const Influence& a, const Influence& b) {
        return a.weight > b.weight || (a.weight == b.weight && a.bone < b.bone);
    });
    // The same bone named twice would count twice: fold repeats.
    std::vector<Influence> folded;
    for (const Influence& i : w) {
        auto it =
            std::find_if(folded.begin(), folded.end(), [&](const Influence& f) { return f.bone == i.bone; });
        // A tiny weight still counts when its bone is already listed; only a bone first met at
        // 1e-3 or less is dropped. The descending sort makes sure a bone's largest share is met
        // first.
        if (it != folded.end()) {
            it->weight += i.weight;
        } else if (i.weight > 1e-3f) {
            folded.push_back(i);
        }
    }
    // Folding can upset the order: 0.4 on one bone and 0.3 + 0.3 on another gives 0.4, 0.6. Sort
    // again so that the cut to four drops the lightest.
    std::sort(folded.begin(), folded.end(), [](const Influence& a, const Influence& b) {
        return a.weight > b.weight || (a.weight == b.weight && a.bone < b.bone);
    });
    if (folded.size() > 4) {
        folded.resize(4);
    }
    // Rescale only after the cut, so that the weights kept add up to 1.
    float sum = 0;
    for (const Influence& i : folded) {
        sum += i.weight;
    }
    for (Influence& i : folded) {
        i.weight /= sum;
    }
    return folded;
}

}  // namespace

EmdObject exportObject(const ObjectSource& source, const Skeleton* skeleton) {
    if (source.mesh == nullptr) {
        throw std::invalid_argument("exportObject: no mesh");
    }
    const Mesh& m = *source.mesh;
    const int channels = std::clamp(source.uvChannels, 1, 2);
    EmdObject out;
    out.name = source.name;

    // Corners around each position.
    std::vector<std::vector<Corner>> around(m.positions.size());
    for (std::uint32_t f = 0; f < m.faces.size(); ++f) {
        for (int k = 0; k < 3; ++k) {
            around.at(m.faces[f].corner[k]).push_back({f, k});
        }
    }
    // Stays -1 for positions without faces. Skipping them shifts later ones down: if only 0 and 2
    // are used, they become vertices 0 and 1.
    std::vector<std::int64_t> newIndex(m.positions.size(), -1);
    // Per face corner: the normal index and coordinate entries at its position.
    std::vector<std::array<std::uint32_t, 3>> normalOf(m.faces.size());
    std::vector<std::array<std::array<std::uint32_t, 3>, 2>> uvOf(m.faces.size());

    for (std::uint32_t p = 0; p < m.positions.size(); ++p) {
        const auto& corners = around[p];
        if (corners.empty()) {
            continue;
        }
        newIndex[p] = static_cast<std::int64_t>(out.vertices.size());
        EmdVertex v;
        v.position = m.positions[p];

        // Smoothing clusters: corners whose faces share a bit join, transitively.
        std::vector<std::uint32_t> parent(corners.size());
        std::iota(parent.begin(), parent.end(), 0u);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            for (std::size_t j = i + 1; j < corners.size(); ++j) {
                // Masks 1, 3 and 2 end in one cluster although 1 and 2 share no bit, because 3
                // joins both. A mask of 0 matches nothing, not even another 0, so such a corner
                // keeps a normal of its own.
                if ((m.faces[corners[i].face].smoothing & m.faces[corners[j].face].smoothing) != 0) {
                    parent[findRoot(parent, static_cast<std::uint32_t>(i))] =
                        findRoot(parent, static_cast<std::uint32_t>(j));
                }
            }
        }
        // Indexed by a cluster's root corner. Clusters are numbered as they are first met, and
        // v.normals is filled from sums in the same order, so the number stored in normalOf is the
        // final normal index.
        std::vector<std::int64_t> clusterNormal(corners.size(), -1);
        std::vector<Vec3> sums;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const std::uint32_t root = findRoot(parent, static_cast<std::uint32_t>(i));
            if (clusterNormal[root] < 0) {
                clusterNormal[root] = static_cast<std::int64_t>(sums.size());
                sums.push_back({});
            }
            const Face& f = m.faces[corners[i].face];
            sums[static_cast<std::size_t>(clusterNormal[root])] +=
                normalize(m.faceNormal(f)) * cornerAngle(m, f, corners[i].k);
            normalOf[corners[i].face][corners[i].k] = static_cast<std::uint32_t>(clusterNormal[root]);
        }
        for (Vec3 s : sums) {
            EmdNormal n;
            n.normal = normalize(s);
            if (n.normal == Vec3{0, 0, 0}) {
                n.normal = {0, 1, 0};  // only slivers of zero area meet here
            }
            v.normals.push_back(n);
        }

        // Distinct coordinates per channel.
        v.uvLists.resize(static_cast<std::size_t>(channels));
        for (const Corner& c : corners) {
            const Face& f = m.faces[c.face];
            for (int s = 0; s < channels; ++s) {
                const Vec2 uv = s == 0 ? f.uv0[c.k] : f.uv1[c.k];
                auto& list = v.uvLists[static_cast<std::size_t>(s)];
                auto it = std::find(list.begin(), list.end(), uv);
                if (it == list.end()) {
                    list.push_back(uv);
                    // push_back may have moved the storage, so the iterator is taken afresh.
                    it = list.end() - 1;
                }
                uvOf[c.face][static_cast<std::size_t>(s)][c.k] =
                    static_cast<std::uint32_t>(it - list.begin());
            }
        }

        // Weights and the offsets of the position and of each normal in the bones' rest frames.
        const std::vector<Influence> w = p < m.weights.size() && !m.weights[p].empty()
                                             ? cleanWeights(m.weights[p])
                                             : std::vector<Influence>{};
        if (!w.empty() && skeleton == nullptr) {
            throw std::invalid_argument("exportObject: " + source.name + " is bound but has no skeleton");
        }
        for (const Influence& i : w) {
            if (i.bone >= skeleton->size()) {
                throw std::invalid_argument("exportObject: " + source.name + " names a missing bone");
            }
            // The position takes the whole inverse rest transform, the normals only its rotation,
            // since a direction has no place. Adding an offset to each normal for each weight
            // keeps both lists in the same bone order, which writeEmd checks.
            const Rigid toBone = inverse(skeleton->rest(i.bone));
            v.weights.push_back({i.bone, i.weight, apply(toBone, v.position)});
            for (EmdNormal& n : v.normals) {
                n.offsets.push_back({i.bone, i.weight, models::rotate(toBone.rotation, n.normal)});
            }
        }
        out.vertices.push_back(std::move(v));
    }

    // One group per material, faces in their order.
    std::uint32_t maxMaterial = 0;
    for (const Face& f : m.faces) {
        maxMaterial = std::max(maxMaterial, f.material);
    }
    // Materials without faces produce no group, so a mesh using 0 and 2 gets two groups. The test
    // for faces keeps an empty mesh from entering the loop.
    for (std::uint32_t mat = 0; mat <= maxMaterial && !m.faces.empty(); ++mat) {
        EmdGroup g;
        g.material = static_cast<std::int32_t>(mat);
        g.uvSets.resize(static_cast<std::size_t>(channels));
        for (std::uint32_t f = 0; f < m.faces.size(); ++f) {
            if (m.faces[f].material != mat) {
                continue;
            }
            EmdFace face;
            for (int k = 0; k < 3; ++k) {
                // Never -1 here: a position named by a face has at least one corner and so was
                // given a vertex.
                face.position[k] = static_cast<std::uint32_t>(newIndex[m.faces[f].corner[k]]);
                face.normal[k] = normalOf[f][k];
            }
            g.faces.push_back(face);
            for (int s = 0; s < channels; ++s) {
                g.uvSets[static_cast<std::size_t>(s)].push_back(uvOf[f][static_cast<std::size_t>(s)]);
            }
        }
        if (!g.faces.empty()) {
            out.groups.push_back(std::move(g));
        }
    }
    return out;
}

EmdDocument exportDocument(const std::vector<EmdMaterial>& materials, const Skeleton* skeleton,
                           const std::vector<ObjectSource>& objects) {
    EmdDocument d;
    d.materials = materials;
    if (skeleton != nullptr) {
        for (const Bone& b : skeleton->bones()) {
            d.bones.push_back({b.name, b.parent});
        }
    }
    for (const ObjectSource& o : objects) {
        d.objects.push_back(exportObject(o, skeleton));
    }
    return d;
}

}  // namespace assets::models
