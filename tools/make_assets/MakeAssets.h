// The pieces of the asset generator: each writes its part of the tree under
// `root` (the Data folder).
#pragma once

#include "tools/make_assets/AssetMesh.h"

#include <cstddef>
#include <string>

// The surfaces the models are painted with.
enum class Surface { Grass, Earth, StoneBrick, WoodPlank, Crate, Rock, RoofTile, Bark, Leaves, Metal, Cloth, Fur, Water };

// Writes the surface's image into `folder` (once per folder) and returns its
// file name, for a material of a model in that folder.
std::string SurfaceImage(const std::string& folder, Surface surface);

// Writes a model and notes its triangle count for the closing summary.
void SaveModel(const std::string& path, const AssetMesh& mesh);
std::size_t SavedTriangles(const std::string& pathPart);

// A material with an image of `surface` from the model's folder.
Material SurfaceMaterial(const std::string& folder, const char* name, Surface surface, float roughness = 0.85f);
Material ColourMaterial(const char* name, float r, float g, float b, float roughness = 0.7f, float metallic = 0.0f);

void WriteTitleImages(const std::string& root, const std::string& fontPath);
void WriteEffectImages(const std::string& root);
void WriteSounds(const std::string& root);
void WriteFieldModels(const std::string& root);
void WriteSceneryModels(const std::string& root);
void WriteCharacterModels(const std::string& root);
void WritePropModels(const std::string& root);
