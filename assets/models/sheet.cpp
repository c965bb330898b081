/*
 * Two helpers for sheets: one spaces points evenly along a line, so that lines of differing shape
 * can serve as rows of equal length, and the other joins such rows into a two-sided mesh.
 */
#include "assets/models/sheet.hpp"

namespace assets::models {

std::vector<Vec3> resample(const std::vector<Vec3>& line, int count) {
    std::vector<float> along{0};
    for (std::size_t i = 1; i < line.size(); ++i) {
        along.push_back(along.back() + length(line[i] - line[i - 1]));
    }
    std::vector<Vec3> out;
    std::size_t seg = 0;
    for (int k = 0; k < count; ++k) {
        const float d = along.back() * static_cast<float>(k) / static_cast<float>(count - 1);
        // Since d only grows, seg never steps back. With lengths 0, 1, 4 and count 5, d = 2 falls
        // in the second segment, a third of the way along.
        while (seg + 2 < line.size() && along[seg + 1] < d) {
            ++seg;
        }
        // Repeated points give a span of 0, which must not be divided by.
        const float span = along[seg + 1] - along[seg];
        out.push_back(lerp(line[seg], line[seg + 1], span > 0 ? (d - along[seg]) / span : 0.0f));
    }
    return out;
}

Mesh gridSheet(const std::vector<std::vector<Vec3>>& rows, const AtlasRect& rect, bool rowsAlongU) {
    Mesh m;
    std::vector<std::vector<std::uint32_t>> ids;
    for (const auto& row : rows) {
        ids.emplace_back();
        for (Vec3 p : row) {
            ids.back().push_back(m.addVertex(p));
        }
    }
    // Needs at least two rows and two columns, all rows equally long.
    const float n = static_cast<float>(rows.size() - 1), k = static_cast<float>(rows[0].size() - 1);
    auto uv = [&](std::size_t i, std::size_t j) {
        const float a = static_cast<float>(i) / n, b = static_cast<float>(j) / k;
        return rowsAlongU ? rect.at(a, b) : rect.at(b, a);
    };
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        for (std::size_t j = 0; j + 1 < rows[i].size(); ++j) {
            m.addQuad(ids[i][j], ids[i + 1][j], ids[i + 1][j + 1], ids[i][j + 1],
                      {uv(i, j), uv(i + 1, j), uv(i + 1, j + 1), uv(i, j + 1)});
        }
    }
    // The first face decides for the whole sheet, before the second side is added.
    if (m.faceNormal(m.faces[0]).y < 0) {
        m.flip();
    }
    m.setSmoothing(1);
    m.makeDoubleSided(2);
    return m;
}

}  // namespace assets::models
