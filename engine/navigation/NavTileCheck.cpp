#include "engine/navigation/NavTileCheck.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "DetourNavMesh.h"  // Required for: dtMeshHeader, dtPoly and the other tile sections

namespace engine {

namespace {

constexpr std::uint64_t Align4(std::uint64_t size) { return (size + 3) & ~std::uint64_t{3}; }

// A section of the tile, copied out (the data need not be aligned for the structs).
template <class T>
std::vector<T> Section(std::span<const unsigned char> tile, std::uint64_t at, int count) {
    std::vector<T> items(static_cast<std::size_t>(count));
    if (count > 0) std::memcpy(items.data(), tile.data() + at, sizeof(T) * items.size());
    return items;
}

// Coordinates within a thousand kilometres of the origin: Detour squares distances in floats, and
// a distance that overflows to infinity is never taken as the nearest (a null pointer follows).
constexpr float kFarthest = 1e6f;

bool Near(const float* values, std::size_t n) {
    for (std::size_t i = 0; i < n; i++)
        if (!(std::abs(values[i]) <= kFarthest)) return false;
    return true;
}

std::string Of(const char* what, std::uint64_t index, const char* names, std::uint64_t value, std::uint64_t count) {
    return std::string(what) + " " + std::to_string(index) + " names " + names + " " + std::to_string(value) + " of " +
           std::to_string(count);
}

}  // namespace

std::string CheckNavTile(std::span<const unsigned char> tile) {
    dtMeshHeader h;
    if (tile.size() < sizeof h) return "it is shorter than a tile header";
    std::memcpy(&h, tile.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC) return "it is not Detour tile data";
    if (h.version != DT_NAVMESH_VERSION)
        return "it is Detour data of version " + std::to_string(h.version) + ", not " + std::to_string(DT_NAVMESH_VERSION);
    const int counts[] = {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                          h.detailTriCount, h.bvNodeCount, h.offMeshConCount, h.offMeshBase};
    for (int c : counts)
        if (c < 0 || static_cast<std::uint64_t>(c) > tile.size()) return "a count in its header is out of range";
    // The sections in Detour's order, each padded to four bytes; together they are the tile.
    const std::uint64_t verts = Align4(sizeof(dtMeshHeader));
    const std::uint64_t polys = verts + Align4(sizeof(float) * 3 * static_cast<std::uint64_t>(h.vertCount));
    const std::uint64_t links = polys + Align4(sizeof(dtPoly) * static_cast<std::uint64_t>(h.polyCount));
    const std::uint64_t details = links + Align4(sizeof(dtLink) * static_cast<std::uint64_t>(h.maxLinkCount));
    const std::uint64_t detailVerts = details + Align4(sizeof(dtPolyDetail) * static_cast<std::uint64_t>(h.detailMeshCount));
    const std::uint64_t detailTris = detailVerts + Align4(sizeof(float) * 3 * static_cast<std::uint64_t>(h.detailVertCount));
    const std::uint64_t nodes = detailTris + Align4(4 * static_cast<std::uint64_t>(h.detailTriCount));
    const std::uint64_t connections = nodes + Align4(sizeof(dtBVNode) * static_cast<std::uint64_t>(h.bvNodeCount));
    const std::uint64_t end = connections + Align4(sizeof(dtOffMeshConnection) * static_cast<std::uint64_t>(h.offMeshConCount));
    if (end != tile.size())
        return "its header's counts make " + std::to_string(end) + " bytes, not its " + std::to_string(tile.size());
    if (h.polyCount == 0) return "it has no polygons";
    if (h.offMeshBase + static_cast<std::uint64_t>(h.offMeshConCount) != static_cast<std::uint64_t>(h.polyCount))
        return "its off-mesh connections do not end its polygons";
    if (h.detailMeshCount < h.offMeshBase) return "it has fewer detail meshes than ground polygons";
    if (!Near(h.bmin, 3) || !Near(h.bmax, 3) || !std::isfinite(h.walkableHeight) || !std::isfinite(h.walkableRadius) ||
        !std::isfinite(h.walkableClimb) || !std::isfinite(h.bvQuantFactor))
        return "its header holds a number that is not finite or too large";
    for (int axis = 0; axis < 3; axis++)
        if (!(h.bmin[axis] <= h.bmax[axis])) return "its bounds are inverted";

    const auto vertices = Section<float>(tile, verts, h.vertCount * 3);
    if (!Near(vertices.data(), vertices.size())) return "a vertex is not finite or lies too far out";
    const auto polygons = Section<dtPoly>(tile, polys, h.polyCount);
    const auto detailMeshes = Section<dtPolyDetail>(tile, details, h.detailMeshCount);
    const auto detailVertices = Section<float>(tile, detailVerts, h.detailVertCount * 3);
    if (!Near(detailVertices.data(), detailVertices.size())) return "a detail vertex is not finite or lies too far out";
    const auto triangles = Section<unsigned char>(tile, detailTris, h.detailTriCount * 4);
    const auto tree = Section<dtBVNode>(tile, nodes, h.bvNodeCount);
    const auto offMesh = Section<dtOffMeshConnection>(tile, connections, h.offMeshConCount);

    for (int p = 0; p < h.polyCount; p++) {
        const dtPoly& poly = polygons[static_cast<std::size_t>(p)];
        const bool ground = p < h.offMeshBase;
        if (poly.getType() != (ground ? DT_POLYTYPE_GROUND : DT_POLYTYPE_OFFMESH_CONNECTION))
            return "polygon " + std::to_string(p) + " is of the wrong type";
        if (ground ? poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON : poly.vertCount != 2)
            return "polygon " + std::to_string(p) + " has " + std::to_string(poly.vertCount) + " vertices";
        for (int j = 0; j < poly.vertCount; j++) {
            if (poly.verts[j] >= h.vertCount) return Of("polygon", p, "vertex", poly.verts[j], h.vertCount);
            const unsigned short nei = poly.neis[j];
            if (nei != 0 && !(nei & DT_EXT_LINK) && nei - 1 >= h.polyCount)
                return Of("polygon", p, "neighbour", nei - 1, h.polyCount);
        }
        if (!ground) continue;
        const dtPolyDetail& detail = detailMeshes[static_cast<std::size_t>(p)];
        // Detour's height and closest-point queries take the polygon's surface from these
        // triangles and read through a null pointer when there are none.
        if (detail.triCount == 0) return "the detail mesh of polygon " + std::to_string(p) + " has no triangles";
        if (static_cast<std::uint64_t>(detail.vertBase) + detail.vertCount > static_cast<std::uint64_t>(h.detailVertCount))
            return "the detail mesh of polygon " + std::to_string(p) + " lies beyond the detail vertices";
        if (static_cast<std::uint64_t>(detail.triBase) + detail.triCount > static_cast<std::uint64_t>(h.detailTriCount))
            return "the detail mesh of polygon " + std::to_string(p) + " lies beyond the detail triangles";
        const unsigned limit = poly.vertCount + detail.vertCount;
        bool boundary = false;  // an edge of a triangle marked as the polygon's edge
        for (unsigned t = 0; t < detail.triCount; t++) {
            const unsigned char* triangle = &triangles[(detail.triBase + t) * 4];
            for (int k = 0; k < 3; k++) {
                if (triangle[k] >= limit) return Of("a detail triangle of polygon", p, "vertex", triangle[k], limit);
                boundary = boundary || dtGetDetailTriEdgeFlags(triangle[3], k) == DT_DETAIL_EDGE_BOUNDARY;
            }
        }
        // Detour's closest point off the polygon walks those edges, and reads through a null
        // pointer when none is marked.
        if (!boundary) return "the detail mesh of polygon " + std::to_string(p) + " marks none of its edges";
    }
    // A leaf names its polygon; any other node how many nodes to skip when its box is missed,
    // which must land within the tree.
    for (std::size_t n = 0; n < tree.size(); n++) {
        const int i = tree[n].i;
        if (i >= h.polyCount) return Of("tree node", n, "polygon", static_cast<std::uint64_t>(i), h.polyCount);
        if (i < 0 && n - static_cast<std::int64_t>(i) > tree.size())
            return "tree node " + std::to_string(n) + " skips " + std::to_string(-static_cast<std::int64_t>(i)) +
                   " nodes, beyond the tree's " + std::to_string(tree.size());
    }
    // The polygon across an inner edge is another one with that edge (its two vertices): Detour's
    // ray and path walks cross from polygon to polygon and never end on a polygon its own
    // neighbour.
    for (int p = 0; p < h.offMeshBase; p++) {
        const dtPoly& poly = polygons[static_cast<std::size_t>(p)];
        for (int j = 0; j < poly.vertCount; j++) {
            const unsigned short nei = poly.neis[j];
            if (nei == 0 || (nei & DT_EXT_LINK)) continue;
            const int q = nei - 1;
            const unsigned short a = poly.verts[j], b = poly.verts[(j + 1) % poly.vertCount];
            const dtPoly& other = polygons[static_cast<std::size_t>(q)];
            bool shared = false;
            for (int k = 0; k < other.vertCount && q != p && q < h.offMeshBase; k++) {
                const unsigned short c = other.verts[k], d = other.verts[(k + 1) % other.vertCount];
                shared = shared || (c == b && d == a) || (c == a && d == b);
            }
            if (!shared)
                return "polygon " + std::to_string(p) + " names polygon " + std::to_string(q) +
                       " across an edge that one does not have";
        }
    }
    for (std::size_t c = 0; c < offMesh.size(); c++) {
        const dtOffMeshConnection& con = offMesh[c];
        if (con.poly < h.offMeshBase || con.poly >= h.polyCount)
            return Of("off-mesh connection", c, "polygon", con.poly, h.polyCount);
        if (!Near(con.pos, 6) || !std::isfinite(con.rad)) return "an off-mesh connection is not finite";
    }
    return {};
}

}  // namespace engine
