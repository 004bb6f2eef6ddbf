// Writes an AssetMesh as a glTF 2.0 text file with its buffer in a .bin beside
// it. The game's loader mirrors z and swaps the second and third index of every
// triangle, so the writer does the same the other way: what the game loads is
// exactly the mesh as built, faces outward.
#pragma once

#include "tools/make_assets/AssetMesh.h"

#include <string>

// `path` ends in .gltf; the buffer goes to the same name with .bin.
void WriteGltf(const std::string& path, const AssetMesh& mesh);
