// Creating shaders from GLSL source and input layouts from element descriptions.
#include "platform/gpu/D3D11Objects.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace d3d11gl {
namespace {

using d3d11_test::Step;

// Compiles GLSL text into GL shader objects and turns D3D11 element descriptions into vertex
// attributes bound to fixed locations. Both shader creators go through CompileShader, which
// returns 0 on failure with nothing left to delete, and wrap a nonzero name in an object that owns
// it. Input layouts need no GL calls here: each element passes through AttributeLocation and
// AttributeFormat, and the result is stored for later use. Output pointers are cleared before the
// first check, so a failed call leaves null behind.
GLuint CompileShader(GLenum kind, const void* source, SIZE_T length)
{
    // The length is narrowed to a signed GLint below, so anything above 0x7fffffff would turn
    // negative, which GL reads as "null-terminated".
    if (!source || length == 0 || length > 0x7fffffff)
        return 0;
    const GLuint shader = glCreateShader(kind);
    const auto* text = static_cast<const GLchar*>(source);
    const GLint size = static_cast<GLint>(length);
    glShaderSource(shader, 1, &text, &size);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    GLint logSize = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logSize);
    // At least one character is allocated, so a driver that reports a log length of 0 still yields
    // a valid, empty string to print.
    std::string log(static_cast<std::size_t>(std::max(logSize, 1)), '\0');
    glGetShaderInfoLog(shader, logSize, nullptr, log.data());
    std::fprintf(stderr, "GPU: %s shader does not compile:\n%s\n", kind == GL_VERTEX_SHADER ? "vertex" : "pixel",
                 log.c_str());
    glDeleteShader(shader);
    return 0;
}

// Semantic to attribute location, the table the shaders declare.
int AttributeLocation(const char* name, UINT index)
{
    struct Entry {
        const char* Name;
        UINT Index;
        int Location;
    };
    // Locations are not consecutive per semantic: TEXCOORD 0 is at 1, while TEXCOORD 1 to 3 are at
    // 4 to 6. Changing a number here means changing the shaders' declarations too.
    static constexpr Entry kTable[] = {
        {"POSITION", 0, 0}, {"TEXCOORD", 0, 1}, {"NORMAL", 0, 2},   {"COLOR", 0, 3}, {"TEXCOORD", 1, 4},
        {"TEXCOORD", 2, 5}, {"TEXCOORD", 3, 6}, {"COLOR", 1, 7},    {"TANGENT", 0, 8},
    };
    if (!name)
        return -1;
    // Semantic names compare without case, as in HLSL, so "Color" with index 1 also gives location
    // 7.
    for (const Entry& e : kTable)
        if (e.Index == index && strcasecmp(e.Name, name) == 0)
            return e.Location;
    return -1;
}

// Fills in the format part of an attribute; location, slot, offset and divisor are left to the
// caller. On false the format is unsupported and the attribute must not be used.
bool AttributeFormat(DXGI_FORMAT format, VertexAttribute& a)
{
    a.Normalized = GL_FALSE;
    a.Integer = false;
    switch (format) {
    case DXGI_FORMAT_R32G32B32A32_FLOAT: a.Components = 4, a.Type = GL_FLOAT, a.Bytes = 16; return true;
    case DXGI_FORMAT_R32G32B32_FLOAT: a.Components = 3, a.Type = GL_FLOAT, a.Bytes = 12; return true;
    case DXGI_FORMAT_R32G32_FLOAT: a.Components = 2, a.Type = GL_FLOAT, a.Bytes = 8; return true;
    case DXGI_FORMAT_R32_FLOAT: a.Components = 1, a.Type = GL_FLOAT, a.Bytes = 4; return true;
    case DXGI_FORMAT_R8G8B8A8_UNORM:
        a.Components = 4, a.Type = GL_UNSIGNED_BYTE, a.Normalized = GL_TRUE, a.Bytes = 4;
        return true;
    case DXGI_FORMAT_B8G8R8A8_UNORM:
        // GL takes GL_BGRA in place of a component count to swap red and blue, and accepts it for
        // this type only with normalization on. Components is therefore not always a number from 1
        // to 4; use Bytes for sizes.
        a.Components = GL_BGRA, a.Type = GL_UNSIGNED_BYTE, a.Normalized = GL_TRUE, a.Bytes = 4;
        return true;
    case DXGI_FORMAT_R32_UINT: a.Components = 1, a.Type = GL_UNSIGNED_INT, a.Integer = true, a.Bytes = 4; return true;
    default: return false;
    }
}

} // namespace

HRESULT Device::CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* pInputElementDescs, UINT NumElements,
                                  const void* pShaderBytecodeWithInputSignature, SIZE_T BytecodeLength,
                                  ID3D11InputLayout** ppInputLayout)
{
    if (ppInputLayout)
        *ppInputLayout = nullptr;
    // The shader input is only tested for presence and never compared with the elements. A null
    // element array is fine when the count is zero, giving an empty layout.
    if ((!pInputElementDescs && NumElements > 0) || !pShaderBytecodeWithInputSignature || BytecodeLength == 0)
        return E_INVALIDARG;
    std::vector<VertexAttribute> attributes;
    // Holds, per input slot, the byte just past the last element described, so that appended
    // elements in different slots don't affect each other.
    UINT nextOffset[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    for (UINT i = 0; i < NumElements; ++i) {
        const D3D11_INPUT_ELEMENT_DESC& e = pInputElementDescs[i];
        VertexAttribute a{};
        const int location = AttributeLocation(e.SemanticName, e.SemanticIndex);
        if (location < 0 || e.InputSlot >= D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT || !AttributeFormat(e.Format, a))
            return E_INVALIDARG;
        // Two elements on one location would overwrite each other in GL, so COLOR 0 given twice is
        // refused, even from different slots.
        for (const VertexAttribute& other : attributes)
            if (other.Location == static_cast<GLuint>(location))
                return E_INVALIDARG;
        a.Location = static_cast<GLuint>(location);
        a.Slot = e.InputSlot;
        // In one slot, an appended three-float POSITION gets offset 0 and moves the next offset to
        // 12; an appended two-float TEXCOORD then gets 12 and moves it to 20. An explicit offset
        // restarts the count from there.
        a.Offset = e.AlignedByteOffset == D3D11_APPEND_ALIGNED_ELEMENT ? nextOffset[e.InputSlot] : e.AlignedByteOffset;
        // A GL divisor of 0 means per vertex, so a per-instance step rate of 0 is raised to 1 to
        // keep the element per instance.
        a.Divisor = e.InputSlotClass == D3D11_INPUT_PER_INSTANCE_DATA ? std::max(1u, e.InstanceDataStepRate) : 0;
        nextOffset[e.InputSlot] = a.Offset + a.Bytes;
        attributes.push_back(a);
    }
    if (ConsumeFailure(Step::CreateInputLayout))
        return E_FAIL;
    return Hand<ID3D11InputLayout>(new InputLayout(this, std::move(attributes)), ppInputLayout);
}

HRESULT Device::CreateVertexShader(const void* pShaderBytecode, SIZE_T BytecodeLength, ID3D11ClassLinkage*,
                                   ID3D11VertexShader** ppVertexShader)
{
    if (ppVertexShader)
        *ppVertexShader = nullptr;
    // Tested before compiling, so this early return has no GL shader to delete.
    if (ConsumeFailure(Step::CreateVertexShader))
        return E_FAIL;
    const GLuint shader = CompileShader(GL_VERTEX_SHADER, pShaderBytecode, BytecodeLength);
    if (!shader)
        return E_FAIL;
    return Hand<ID3D11VertexShader>(new VertexShader(this, shader), ppVertexShader);
}

HRESULT Device::CreatePixelShader(const void* pShaderBytecode, SIZE_T BytecodeLength, ID3D11ClassLinkage*,
                                  ID3D11PixelShader** ppPixelShader)
{
    if (ppPixelShader)
        *ppPixelShader = nullptr;
    if (ConsumeFailure(Step::CreatePixelShader))
        return E_FAIL;
    const GLuint shader = CompileShader(GL_FRAGMENT_SHADER, pShaderBytecode, BytecodeLength);
    if (!shader)
        return E_FAIL;
    return Hand<ID3D11PixelShader>(new PixelShader(this, shader), ppPixelShader);
}

} // namespace d3d11gl
