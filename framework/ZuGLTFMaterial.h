// One glTF material as the loader copies it out of the file: factors and the file
// names of its images. The defaults are glTF 2.0's own, so a file that leaves a
// value out gets what the format says it means.
#pragma once

#include "platform/math/SimpleMath.h"

#include <string>

struct ZuGLTFMaterial {
    std::string Name;
    std::string AlphaMode = "OPAQUE";  // the file's text: "OPAQUE", "MASK" or "BLEND"
    float AlphaCutoff = 0.5f;
    bool DoubleSided = false;

    // Texture names are the images' URIs as the file writes them, relative to the
    // glTF file's folder; "" stands for no texture (or an embedded image).
    std::string BaseColorTexture;
    DirectX::SimpleMath::Vector4 BaseColor = {1.0f, 1.0f, 1.0f, 1.0f};
    std::string MetallicRoughnessTexture;
    float Metallic = 1.0f;
    float Roughness = 1.0f;
    std::string EmissiveTexture;
    DirectX::SimpleMath::Vector3 Emissive = {0.0f, 0.0f, 0.0f};
    std::string NormalTexture;
    std::string OcclusionTexture;
};
