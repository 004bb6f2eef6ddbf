// The three GPU objects every shader of the game is made of (vertex shader,
// input layout, pixel shader), created from GLSL sources held in the program.
#pragma once

#include "platform/gpu/D3D11.h"

#include <span>
#include <string_view>

// Creates the vertex shader, then the input layout, then the pixel shader, and
// stops at the first the device refuses (false); what was made before stays in
// its out-reference for the caller's Release.
bool ZuCreateShaderObjects(std::string_view vertexSource, std::span<const D3D11_INPUT_ELEMENT_DESC> layout,
                           std::string_view pixelSource, ID3D11VertexShader*& vertexShader,
                           ID3D11InputLayout*& inputLayout, ID3D11PixelShader*& pixelShader);

// Drops the caller's reference and clears the pointer, so a second release does nothing.
template <class T> void ZuReleaseAndClear(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}
