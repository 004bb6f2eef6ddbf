// How every effect object of the game is built, drawn and released, so that an
// effect only gives its own geometry, texture, colours and world matrix.
//
// An effect object holds a `ZuBuffer*` of its own with its vertices, a
// `ZuTexture*` (from the texture cache, or the device's white texture for an
// untextured shape) and a world matrix:
//
//     VertexBuffer = ZuCreateEffectVertexBuffer(quad, 4);        // construction
//     ZuDrawEffectObject(VertexBuffer, Texture, World);          // effect pass
//     ZuReleaseEffectVertexBuffer(VertexBuffer);                 // release
//
// A quad's vertices are in strip order: top-left, top-right, bottom-left,
// bottom-right, with texture coordinates (0, 0), (1, 0), (0, 1), (1, 1). A shape
// rebuilt every frame passes no vertices and rewrites the whole buffer with
// ZuBuffer::WriteData in its update; a shape already in world space draws with
// the identity matrix.
//
// The draw runs inside the effect pass (the effect shader set to the device)
// and uses whatever blend and depth states its owner has bound.
#pragma once

#include "framework/ZuBuffer.h"
#include "framework/ZuEffectShader.h"
#include "framework/ZuTexture.h"
#include "platform/gpu/D3D11.h"
#include "platform/math/SimpleMath.h"

// A new default-usage vertex buffer of `vertexCount` effect vertices, filled
// from `vertices` when given. A buffer the device refuses stays empty and
// draws nothing.
ZuBuffer* ZuCreateEffectVertexBuffer(const ZuEffectVertex* vertices, UINT vertexCount);

// Draws every vertex of the buffer as a triangle strip with the texture in
// slot 0 and `world` uploaded as the effect shader's g_mW. A null texture binds
// a null view, whose pixels the alpha test discards.
void ZuDrawEffectObject(ZuBuffer* vertexBuffer, ZuTexture* texture, const DirectX::SimpleMath::Matrix& world);

// Releases and deletes the buffer and clears the pointer; a null pointer is fine.
void ZuReleaseEffectVertexBuffer(ZuBuffer*& vertexBuffer);
