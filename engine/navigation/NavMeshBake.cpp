/*
 * Turns level geometry into a stored Detour tile and back. Make builds the tile and pairs it with
 * a hash of its input; Write puts both behind a small header with a checksum, and Read takes them
 * out again, giving a bake only after the size, checksum and tile structure have passed. Read does
 * not compare the geometry hash: its caller has to set it against HashOf of the current input.
 * Polygons works on tile bytes alone and needs no file.
 */
#include "engine/navigation/NavMeshBake.h"

#include "engine/data/RegularFile.h"
#include "engine/navigation/NavTileCheck.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "DetourNavMesh.h"  // Required for: DT_NAVMESH_VERSION
#include "engine/navigation/NavigationWorld.h"

namespace engine {
namespace {

constexpr char kMagic[8] = {'T', 'T', 'N', 'A', 'V', 'B', 'K', '1'};
// 28 bytes: the magic, then geometry hash, checksum and tile size. Write and Read must agree on
// this order and these widths.
constexpr std::size_t kHeaderSize = sizeof(kMagic) + 8 + 8 + 4;
// Raise when what the hash covers, or how the tile is made from it, changes.
constexpr std::uint32_t kBakeVersion = 1;
// Larger tiles are not ones a single-tile level makes: refused as damage.
constexpr std::uint32_t kMaxTileSize = 64u << 20;

// 64-bit FNV-1a.
class Hasher {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; i++) {
            hash_ ^= p[i];
            hash_ *= 0x100000001b3ull;
        }
    }
    void Int(std::int64_t value) {
        unsigned char bytes[8];
        // Splits the value lowest byte first, so the hash does not depend on the machine's byte
        // order.
        for (int i = 0; i < 8; i++) bytes[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(value) >> (8 * i));
        Bytes(bytes, sizeof(bytes));
    }
    // Tenths of a millimetre (or of a ten-thousandth, for unit values).
    void Real(float value) { Int(std::isfinite(value) ? std::llround(double(value) * 1e4) : INT64_MIN); }
    void Vec(const glm::vec3& v) {
        Real(v.x);
        Real(v.y);
        Real(v.z);
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

std::uint64_t Checksum(const std::vector<unsigned char>& bytes) {
    Hasher h;
    h.Bytes(bytes.data(), bytes.size());
    return h.Value();
}

// Appends the low bytes of value, lowest first: 300 in 4 bytes becomes 2C 01 00 00. GetInt is its
// inverse.
void PutInt(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; i++) out.push_back(static_cast<char>(value >> (8 * i)));
}

std::uint64_t GetInt(const unsigned char* in, int bytes) {
    std::uint64_t value = 0;
    // Each byte is widened to 64 bits before the shift; as a plain int it could not be shifted by
    // 32 or more.
    for (int i = 0; i < bytes; i++) value |= std::uint64_t{in[i]} << (8 * i);
    return value;
}

}  // namespace

std::uint64_t NavMeshBake::HashOf(const NavBuildInput& input) {
    Hasher h;
    h.Int(kBakeVersion);
    h.Int(DT_NAVMESH_VERSION);
    const NavBuildSettings& s = input.settings;
    for (float value : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                        s.minRegionArea})
        h.Real(value);
    // Each list's length goes in before its items, so that values cannot move from one list to the
    // next and leave the same byte stream. The areas need no length of their own, there being one
    // per three indices.
    h.Int(static_cast<std::int64_t>(input.Vertices().size()));
    for (const glm::vec3& v : input.Vertices()) h.Vec(v);
    h.Int(static_cast<std::int64_t>(input.Indices().size()));
    for (std::uint32_t index : input.Indices()) h.Int(index);
    for (NavArea area : input.TriangleAreas()) h.Int(static_cast<int>(area));
    h.Int(static_cast<std::int64_t>(input.Obstacles().size()));
    for (const auto& box : input.Obstacles()) {
        h.Vec(box.centre);
        h.Vec(box.halfExtents);
        for (int i = 0; i < 4; i++) h.Real(box.rotation[i]);
    }
    return h.Value();
}

std::filesystem::path NavMeshBake::PathFor(const std::filesystem::path& sceneFile) {
    std::string name = sceneFile.filename().string();
    constexpr std::string_view kScene = ".scene.json";
    // "Level 1.scene.json" loses 11 characters and becomes "Level 1". A name that is nothing but
    // the suffix, or lacks it, is kept whole and only gains ".navmesh".
    if (name.size() > kScene.size() && name.ends_with(kScene)) name.resize(name.size() - kScene.size());
    return sceneFile.parent_path() / (name + ".navmesh");
}

std::optional<NavMeshBake> NavMeshBake::Make(const NavBuildInput& input) {
    NavMeshBake bake;
    if (!NavigationWorld::BuildTile(input, bake.tile)) return std::nullopt;
    bake.geometryHash = HashOf(input);
    return bake;
}

std::vector<NavPolygon> NavMeshBake::Polygons(std::span<const unsigned char> tile) {
    dtMeshHeader header;
    if (tile.size() < sizeof header) return {};
    std::memcpy(&header, tile.data(), sizeof header);
    // Negative counts must be refused here, because the casts to size_t below would turn them into
    // huge sizes.
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION || header.vertCount < 0 ||
        header.polyCount < 0)
        return {};
    // Detour's layout: the header, the vertices, the polygons, each part padded to 4 bytes.
    auto align4 = [](std::size_t size) { return (size + 3) & ~std::size_t{3}; };
    const std::size_t vertsAt = align4(sizeof(dtMeshHeader));
    const std::size_t polysAt = vertsAt + align4(sizeof(float) * 3 * static_cast<std::size_t>(header.vertCount));
    // Checked once for both sections, so the copies in the loop stay inside the tile. The sections
    // after the polygons are not read.
    if (tile.size() < polysAt + align4(sizeof(dtPoly) * static_cast<std::size_t>(header.polyCount))) return {};
    std::vector<NavPolygon> polygons;
    for (int p = 0; p < header.polyCount; ++p) {
        dtPoly poly;
        std::memcpy(&poly, tile.data() + polysAt + sizeof(dtPoly) * static_cast<std::size_t>(p), sizeof poly);
        // A larger count would run past the fixed verts and neis arrays. One bad polygon discards
        // the whole result, not just itself.
        if (poly.vertCount > DT_VERTS_PER_POLYGON) return {};
        NavPolygon out;
        for (int i = 0; i < poly.vertCount; ++i) {
            if (poly.verts[i] >= header.vertCount) return {};
            glm::vec3 v;
            std::memcpy(&v.x, tile.data() + vertsAt + sizeof(float) * 3 * poly.verts[i], sizeof(float) * 3);
            out.corners.push_back(v);
            // 0: nothing across; an external link leads out of this tile, where there is nothing.
            const unsigned short n = poly.neis[i];
            // Detour stores neighbours counted from 1, so 5 means polygon 4, and n equal to
            // polyCount is still the last valid one.
            out.across.push_back(n == 0 || (n & DT_EXT_LINK) || n > header.polyCount ? -1 : n - 1);
        }
        // Off-mesh connections are not ground.
        if (poly.getType() != DT_POLYTYPE_GROUND) out = {};
        // An emptied entry is pushed as well, so that position p in the result stays polygon p of
        // the tile; the across indices depend on it.
        polygons.push_back(std::move(out));
    }
    return polygons;
}

// The checks run from cheap to thorough, and each relies on those before it. The error texts are
// clauses for the caller to build a message around.
std::optional<NavMeshBake> NavMeshBake::Read(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        error = "there is none";
        return std::nullopt;
    }
    std::string reason;
    const std::optional<std::string> text = ReadRegularFile(file, kHeaderSize + kMaxTileSize, reason);
    if (!text) {
        error = "it " + reason;
        return std::nullopt;
    }
    const std::vector<unsigned char> bytes(text->begin(), text->end());
    // The length test comes first, so that the magic and the header fields are read only from
    // bytes that exist.
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        error = "it is not a baked navigation mesh";
        return std::nullopt;
    }
    const unsigned char* header = bytes.data() + sizeof(kMagic);
    NavMeshBake bake;
    bake.geometryHash = GetInt(header, 8);
    const std::uint64_t checksum = GetInt(header + 8, 8);
    const auto size = static_cast<std::uint32_t>(GetInt(header + 16, 4));
    // The length must match exactly: a size of 1000 needs a file of 1028 bytes, and trailing bytes
    // are refused like missing ones.
    if (size == 0 || size > kMaxTileSize || bytes.size() != kHeaderSize + size) {
        error = "it is cut short or too long";
        return std::nullopt;
    }
    bake.tile.assign(bytes.begin() + kHeaderSize, bytes.end());
    if (Checksum(bake.tile) != checksum) {
        error = "it is damaged";
        return std::nullopt;
    }
    // A sound checksum says nothing of a file made by hand or by another program: Detour would
    // trust the tile's counts and read and write wherever they point.
    if (const std::string fault = CheckNavTile(bake.tile); !fault.empty()) {
        error = "it is damaged: " + fault;
        return std::nullopt;
    }
    return bake;
}

bool NavMeshBake::Write(const std::filesystem::path& file, std::string& error) const {
    std::string out(kMagic, sizeof(kMagic));
    PutInt(out, geometryHash, 8);
    PutInt(out, Checksum(tile), 8);
    PutInt(out, tile.size(), 4);
    out.append(tile.begin(), tile.end());
    std::filesystem::path temporary = file;
    // The suffix is added to the full name, giving "Level 1.navmesh.tmp" in the same directory, so
    // the rename does not have to cross file systems. That directory must already exist.
    temporary += ".tmp";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream.write(out.data(), static_cast<std::streamsize>(out.size()));
        // Closing by hand flushes the last bytes before the test below, which thus catches a
        // failed open, write or flush. The destructor would hide a late failure.
        stream.close();
        if (!stream) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code code;
    std::filesystem::rename(temporary, file, code);
    if (code) {
        error = "cannot replace " + file.string() + ": " + code.message();
        // The message is already composed, so code can be reused here. The earlier bake file, if
        // there was one, has not been written to.
        std::filesystem::remove(temporary, code);
        return false;
    }
    return true;
}

}  // namespace engine
