/*
 * Asks the device for the three objects in turn and has each written straight into the caller's
 * pointer, so the pointers should be empty on entry: an object still held there would be
 * overwritten without being released.
 */
#include "framework/ZuShaderObjects.h"

#include "framework/ZuDirect3D.h"

bool ZuCreateShaderObjects(std::string_view vertexSource, std::span<const D3D11_INPUT_ELEMENT_DESC> layout,
                           std::string_view pixelSource, ID3D11VertexShader*& vertexShader,
                           ID3D11InputLayout*& inputLayout, ID3D11PixelShader*& pixelShader)
{
    ID3D11Device* device = ZuDirect3D::GetInstance().GetDevice();
    if (!device) {
        return false;
    }
    // Where Direct3D takes bytecode the device takes the GLSL text.
    if (FAILED(device->CreateVertexShader(vertexSource.data(), vertexSource.size(), nullptr, &vertexShader))) {
        return false;
    }
    // The vertex source goes in as well, because Direct3D matches the layout's elements to that
    // shader's inputs.
    if (FAILED(device->CreateInputLayout(layout.data(), static_cast<UINT>(layout.size()), vertexSource.data(),
                                         vertexSource.size(), &inputLayout))) {
        return false;
    }
    return SUCCEEDED(device->CreatePixelShader(pixelSource.data(), pixelSource.size(), nullptr, &pixelShader));
}
