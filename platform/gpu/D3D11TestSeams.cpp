/*
 * Keeps the process-wide test state that the GPU layer's objects consult, and reads textures back
 * as pixels. The functions in d3d11gl are the layer's side, using up planned failures and
 * recording what happens; those in d3d11_test set or read the same variables for the tests. These
 * are plain globals without a lock, so calls from several threads at once would race. A read-back
 * picks its GL format first, then goes through ReadSubresource, which borrows the runtime's
 * scratch framebuffer.
 */
#include "platform/gpu/D3D11TestSeams.h"

#include "platform/gpu/D3D11Objects.h"

#include <array>
#include <optional>

namespace d3d11gl {
namespace {

// Relies on Map being the last step: one added after it would index past the end of g_failures.
constexpr std::size_t kStepCount = static_cast<std::size_t>(d3d11_test::Step::Map) + 1;
// Empty means no failure is planned; a number is how many calls still pass before the one that
// fails.
std::array<std::optional<unsigned>, kStepCount> g_failures;
int g_live = 0;
d3d11_test::Counters g_counters;
std::uint64_t g_serial = 0;
bool g_applyAllState = false;
bool g_anisotropyOnSoftwareRenderer = false;

} // namespace

bool ApplyingAllState()
{
    return g_applyAllState;
}

bool SingleLevelAnisotropyIsTrilinear()
{
    return Runtime().SoftwareRenderer && !g_anisotropyOnSoftwareRenderer;
}

bool ConsumeFailure(d3d11_test::Step step)
{
    auto& pending = g_failures[static_cast<std::size_t>(step)];
    if (!pending)
        return false;
    // After FailStep(step, 2) two calls pass, taking the count to 1 and then 0; the third finds 0,
    // clears the entry and fails, and the fourth passes again.
    if (*pending > 0) {
        --*pending;
        return false;
    }
    pending.reset();
    return true;
}

void CountLiveObject(int delta)
{
    g_live += delta;
}

d3d11_test::Counters& MutableCounters()
{
    return g_counters;
}

std::uint64_t NextSerial()
{
    // Counts up before returning, so the first serial is 1.
    return ++g_serial;
}

} // namespace d3d11gl

namespace d3d11_test {

void FailStep(Step step, unsigned callsToPass)
{
    d3d11gl::g_failures[static_cast<std::size_t>(step)] = callsToPass;
}

void ClearFailures()
{
    d3d11gl::g_failures.fill(std::nullopt);
}

int LiveObjectCount()
{
    return d3d11gl::g_live;
}

const Counters& GetCounters()
{
    return d3d11gl::g_counters;
}

void ApplyAllStateAtEveryCall(bool on)
{
    d3d11gl::g_applyAllState = on;
}

void HonourAnisotropyOnSoftwareRenderer(bool on)
{
    d3d11gl::g_anisotropyOnSoftwareRenderer = on;
}

void WaitForGpu()
{
    if (d3d11gl::Runtime().Context)
        glFinish();
}

namespace {

// One subresource of `texture` read into `out` as `format`/`type`.
template <class T>
std::vector<T> ReadSubresource(ID3D11Texture2D* resource, UINT subresource, GLenum format, GLenum type,
                               UINT components, bool depth)
{
    using namespace d3d11gl;
    Texture2D* texture = AsTexture(resource);
    if (!texture || !Runtime().Context)
        return {};
    const D3D11_TEXTURE2D_DESC& desc = texture->Desc;
    // Also stops a mip count of zero before the divisions below.
    if (subresource >= desc.MipLevels * desc.ArraySize)
        return {};
    // Subresources run through all mips of a slice before the next: with 4 mips, subresource 6 is
    // mip 2 of slice 1.
    const UINT mip = subresource % desc.MipLevels;
    const UINT slice = subresource / desc.MipLevels;
    // A level never shrinks below one texel: height 4 at mip 3 shifts to 0 and becomes 1.
    const UINT width = desc.Width >> mip ? desc.Width >> mip : 1;
    const UINT height = desc.Height >> mip ? desc.Height >> mip : 1;
    std::vector<T> out(static_cast<std::size_t>(width) * height * components);
    // Read through a framebuffer: row 0 of the attachment comes first.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, Runtime().ScratchFbo);
    const GLenum attachment = depth ? (texture->Storage == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT
                                                                               : GL_DEPTH_ATTACHMENT)
                                    : GL_COLOR_ATTACHMENT0;
    if (texture->Target == GL_TEXTURE_2D)
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture->Name, mip);
    else if (texture->Target == GL_TEXTURE_CUBE_MAP)
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + slice,
                               texture->Name, mip);
    else
        glFramebufferTextureLayer(GL_READ_FRAMEBUFFER, attachment, texture->Name, mip, slice);
    // The read buffer belongs to the framebuffer and outlasts this call, so each read sets it;
    // naming a missing colour attachment would make a depth-only framebuffer incomplete.
    glReadBuffer(depth ? GL_NONE : GL_COLOR_ATTACHMENT0);
    // Callers ask for texels of 4 to 16 bytes, so GL's default row alignment of 4 adds no padding
    // and the rows fit the vector exactly.
    if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        glReadPixels(0, 0, width, height, format, type, out.data());
    else
        out.clear();
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return out;
}

} // namespace

std::vector<std::uint8_t> ReadTextureRGBA8(ID3D11Texture2D* texture, UINT subresource)
{
    D3D11_TEXTURE2D_DESC desc{};
    if (!texture)
        return {};
    texture->GetDesc(&desc);
    if (desc.Format != DXGI_FORMAT_R8G8B8A8_UNORM && desc.Format != DXGI_FORMAT_B8G8R8A8_UNORM)
        return {};
    // GL reorders the channels, so a B8G8R8A8 texture also comes back red first.
    return ReadSubresource<std::uint8_t>(texture, subresource, GL_RGBA, GL_UNSIGNED_BYTE, 4, false);
}

std::vector<float> ReadTextureFloats(ID3D11Texture2D* texture, UINT subresource)
{
    if (!texture)
        return {};
    D3D11_TEXTURE2D_DESC desc{};
    texture->GetDesc(&desc);
    const d3d11gl::FormatInfo* info = d3d11gl::FindFormat(desc.Format);
    if (!info || info->Kind == d3d11gl::FormatKind::Compressed)
        return {};
    // A typeless format doesn't tell by itself; the depth bind flag does.
    const bool depth = (desc.BindFlags & D3D11_BIND_DEPTH_STENCIL) || info->Kind == d3d11gl::FormatKind::Depth;
    if (depth)
        return ReadSubresource<float>(texture, subresource, GL_DEPTH_COMPONENT, GL_FLOAT, 1, true);
    switch (info->PixelFormat) {
    case GL_RED: return ReadSubresource<float>(texture, subresource, GL_RED, GL_FLOAT, 1, false);
    case GL_RG: return ReadSubresource<float>(texture, subresource, GL_RG, GL_FLOAT, 2, false);
    case GL_RGB: return ReadSubresource<float>(texture, subresource, GL_RGB, GL_FLOAT, 3, false);
    case GL_RGBA:
    case GL_BGRA: return ReadSubresource<float>(texture, subresource, GL_RGBA, GL_FLOAT, 4, false);
    default: return {};
    }
}

} // namespace d3d11_test
