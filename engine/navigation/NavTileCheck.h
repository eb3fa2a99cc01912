#pragma once

#include <span>
#include <string>

namespace engine {

// Checks Detour tile data before Detour is given it: Detour trusts the counts in the tile's
// header and reads (and writes its links) wherever they point. Empty when the tile is sound: the
// magic and version of Detour's data, every count against the tile's byte size (the sections
// must fill it exactly), every vertex, neighbour, detail, tree and connection index within its
// section, a detail mesh of at least one triangle for every ground polygon, finite coordinates. Else the first fault found, for a message ("polygon 12 names
// vertex 400 of 96"). Any thread.
std::string CheckNavTile(std::span<const unsigned char> tile);

}  // namespace engine
