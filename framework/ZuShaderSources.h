// GLSL pieces that several of the game's shaders share, as string literals that
// each shader's source is put together from at compile time.
//
// Every block is std140 with row-major matrices, so the bytes of the C++ block
// structs go up unchanged and vectors multiply matrices from the left, as the
// game's math does. Block binding n is constant slot n, sampler binding n is
// texture slot n, and gl_Position is Direct3D's clip space (the GPU layer maps
// it), so the shaders compute exactly what the game's math says.
#pragma once

// The version line, the vertex attribute locations of the input-layout
// semantics (the GPU layer's fixed table) and the largest point-light count.
#define ZU_GLSL_VERSION \
    "#version 330 core\n" \
    "#extension GL_ARB_shading_language_420pack : require\n" \
    "#define ZU_ATTR_POSITION 0\n" \
    "#define ZU_ATTR_TEXCOORD 1\n" \
    "#define ZU_ATTR_NORMAL 2\n" \
    "#define ZU_ATTR_COLOR 3\n" \
    "#define ZU_MAX_POINT_LIGHTS 100\n"

// cbCamera, slot 7.
#define ZU_GLSL_CAMERA_BLOCK \
    "layout(std140, row_major, binding = 7) uniform cbCamera {\n" \
    "    mat4 g_mV;\n" \
    "    mat4 g_mP;\n" \
    "    vec3 g_CamPos;\n" \
    "    int g_DistanceFogEnable;\n" \
    "    vec3 g_DistanceFogColor;\n" \
    "    float g_DistanceFogDensity;\n" \
    "};\n"

// cbLight, slot 8.
#define ZU_GLSL_LIGHT_BLOCK \
    "struct PointLight {\n" \
    "    vec3 color;\n" \
    "    float radius;\n" \
    "    vec3 pos;\n" \
    "    float tmp4;\n" \
    "};\n" \
    "layout(std140, row_major, binding = 8) uniform cbLight {\n" \
    "    vec3 g_AmbientLight;\n" \
    "    vec3 g_DL_Dir;\n" \
    "    vec3 g_DL_Color;\n" \
    "    PointLight g_PL[ZU_MAX_POINT_LIGHTS];\n" \
    "    int g_PL_Num;\n" \
    "};\n"
