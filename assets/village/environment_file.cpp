/*
 * Turns laid-out parts into one mesh document. Each pair of surface and light-map page in use
 * becomes a material, parts with the same object name are merged, and each merged mesh is exported
 * in pieces small enough to draw. The layout must come from the same parts in the same order,
 * since facePage is read by part and face index. drawVertexCount decides the splits and also fills
 * the figures.
 */
#include "assets/village/environment_file.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

#include "assets/models/emd_export.hpp"
#include "assets/village/surfaces.hpp"

namespace assets::village {

namespace {

constexpr std::size_t kMaxDrawVertices = 65535;

// Exports a mesh as one object, or halves it until each piece fits 16-bit indices.
void exportFitting(const std::string& name, const Mesh& mesh, std::vector<models::EmdObject>& out) {
    models::EmdObject object = models::exportObject({name, &mesh, 2}, nullptr);
    // The count is taken after export because it depends on normals and coordinates as well as
    // positions. A single face is accepted whatever its count, which ends the recursion.
    if (drawVertexCount(object) <= kMaxDrawVertices || mesh.faces.size() < 2) {
        out.push_back(std::move(object));
        return;
    }
    Mesh first, second;
    // Both halves keep all positions and weights, so the corner indices in the faces stay valid.
    first.positions = second.positions = mesh.positions;
    first.weights = second.weights = mesh.weights;
    const std::size_t half = mesh.faces.size() / 2;
    first.faces.assign(mesh.faces.begin(), mesh.faces.begin() + static_cast<std::ptrdiff_t>(half));
    second.faces.assign(mesh.faces.begin() + static_cast<std::ptrdiff_t>(half), mesh.faces.end());
    // Names grow with each split, such as "XA", "XBA" and "XBB" for an object "X".
    exportFitting(name + "A", first, out);
    exportFitting(name + "B", second, out);
}

}  // namespace

std::string lightMapName(std::size_t page) {
    return "EnvLight" + std::to_string(page) + ".jpg";
}

std::size_t drawVertexCount(const models::EmdObject& object) {
    // One set per position: corners that agree in normal and both coordinates count once, a seam
    // adds another, and a position without faces adds nothing.
    std::vector<std::set<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>>> keys(
        object.vertices.size());
    for (const models::EmdGroup& g : object.groups) {
        for (std::size_t f = 0; f < g.faces.size(); ++f) {
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t v = g.faces[f].position[k];
                const std::uint32_t t0 = g.uvSets.size() > 0 ? g.uvSets[0][f][k] : 0;
                const std::uint32_t t1 = g.uvSets.size() > 1 ? g.uvSets[1][f][k] : 0;
                keys.at(v).insert({g.faces[f].normal[k], t0, t1});
            }
        }
    }
    std::size_t n = 0;
    for (const auto& k : keys) {
        n += k.size();
    }
    return n;
}

models::EmdDocument environmentDocument(const std::vector<Part>& parts, const LightLayout& layout,
                                        std::vector<ObjectFigures>& figures) {
    // Materials in (surface, page) order, so the list does not depend on the order of the parts.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> materialOf;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        for (std::size_t f = 0; f < parts[p].mesh.faces.size(); ++f) {
            // Only the key matters here; the index is set below, once all keys are sorted.
            materialOf[{parts[p].mesh.faces[f].material, layout.facePage[p][f]}] = 0;
        }
    }
    models::EmdDocument doc;
    for (auto& [key, index] : materialOf) {
        index = static_cast<std::uint32_t>(doc.materials.size());
        models::EmdMaterial m;
        m.ambient = {1, 1, 1};
        m.diffuse = {1, 1, 1};
        m.texture = surfaceName(static_cast<Surface>(key.first));
        m.lightmap = lightMapName(key.second);
        doc.materials.push_back(m);
    }
    std::vector<std::string> names;
    std::map<std::string, Mesh> meshes;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        // Works on a copy, so the parts keep their surface numbers while the copy gets material
        // indices.
        Mesh m = parts[p].mesh;
        for (std::size_t f = 0; f < m.faces.size(); ++f) {
            m.faces[f].material = materialOf.at({m.faces[f].material, layout.facePage[p][f]});
        }
        // Keeps names in order of first use, where the map alone would sort them.
        if (meshes.find(parts[p].object) == meshes.end()) {
            names.push_back(parts[p].object);
        }
        meshes[parts[p].object].append(m);
    }
    for (const std::string& name : names) {
        exportFitting(name, meshes[name], doc.objects);
    }
    for (const models::EmdObject& o : doc.objects) {
        std::size_t triangles = 0;
        for (const models::EmdGroup& g : o.groups) {
            triangles += g.faces.size();
        }
        figures.push_back({o.name, triangles, drawVertexCount(o)});
    }
    return doc;
}

}  // namespace assets::village
