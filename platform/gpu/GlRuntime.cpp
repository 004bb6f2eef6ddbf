// The process-wide OpenGL context behind every device.
#include "platform/gpu/D3D11Objects.h"

#include <cstdio>
#include <cstring>
#include <malloc.h>

namespace d3d11gl {
namespace {

GlRuntime g_runtime;
int g_users = 0;

constexpr GLenum kZeroTargets[3] = {GL_TEXTURE_2D, GL_TEXTURE_2D_ARRAY, GL_TEXTURE_CUBE_MAP};

void MakeZeroTextures(GlRuntime& rt)
{
    const unsigned char clear[4] = {0, 0, 0, 0};
    glGenTextures(3, rt.ZeroTextures);
    glActiveTexture(GL_TEXTURE0 + rt.ScratchUnit);
    glBindTexture(GL_TEXTURE_2D, rt.ZeroTextures[0]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, rt.ZeroTextures[1]);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, 1, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, rt.ZeroTextures[2]);
    for (int face = 0; face < 6; ++face)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, 0);
    for (GLint unit = 0; unit < static_cast<GLint>(D3D11_GL_TEXTURE_SLOT_COUNT); ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        for (int i = 0; i < 3; ++i)
            glBindTexture(kZeroTargets[i], rt.ZeroTextures[i]);
    }
}

// The software renderer frees and allocates its large per-frame buffers every
// frame; with glibc's default heap trimming and mmap threshold each of them goes
// back to the system and is faulted in anew, which costs more than drawing.
void KeepRendererHeap()
{
    constexpr int kMmapThresholdBytes = 32 * 1024 * 1024; // glibc's largest
    constexpr int kTrimThresholdBytes = 256 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
    mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
}

bool Start(GlRuntime& rt)
{
    KeepRendererHeap();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "GPU: no video: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    rt.Window = SDL_CreateWindow("gpu", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (rt.Window)
        rt.Context = SDL_GL_CreateContext(rt.Window);
    if (!rt.Context) {
        std::fprintf(stderr, "GPU: no OpenGL 3.3 core context: %s\n", SDL_GetError());
        return false;
    }
    rt.Drawable = rt.Window;
    // Direct3D's clip space: depth 0..1, and NDC y = +1 on row 0 of a render
    // target, so render targets hold their top row first, as textures do.
    if (epoxy_gl_version() < 45 && !epoxy_has_gl_extension("GL_ARB_clip_control")) {
        std::fprintf(stderr, "GPU: OpenGL lacks clip control\n");
        return false;
    }
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    rt.HasAnisotropy = epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                       epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
    // Mesa names its software renderers in the renderer string.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    rt.SoftwareRenderer = renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"));
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    rt.ScratchUnit = units - 1;
    glGenVertexArrays(1, &rt.Vao);
    glBindVertexArray(rt.Vao);
    glGenFramebuffers(1, &rt.DrawFbo);
    glGenFramebuffers(1, &rt.ScratchFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, rt.DrawFbo);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS); // as Direct3D 11 samples cube maps
    MakeZeroTextures(rt);
    glGenSamplers(1, &rt.DefaultSampler);
    D3D11_SAMPLER_DESC defaults{};
    defaults.Filter = D3D11_FILTER_MIN_MAG_MIP_LINEAR;
    defaults.AddressU = defaults.AddressV = defaults.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
    defaults.MaxAnisotropy = 1;
    defaults.ComparisonFunc = D3D11_COMPARISON_NEVER;
    defaults.MaxLOD = D3D11_FLOAT32_MAX;
    ApplySamplerDesc(rt.DefaultSampler, defaults, rt.HasAnisotropy);
    GLint alignment = 0;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
    rt.Constants = new GlConstantRing(alignment);
    rt.StateOwner = nullptr;
    return glGetError() == GL_NO_ERROR;
}

void Stop(GlRuntime& rt)
{
    if (rt.Context) {
        SDL_GL_MakeCurrent(rt.Window, rt.Context);
        delete rt.Constants;
        glDeleteSamplers(1, &rt.DefaultSampler);
        glDeleteTextures(3, rt.ZeroTextures);
        glDeleteFramebuffers(1, &rt.ScratchFbo);
        glDeleteFramebuffers(1, &rt.DrawFbo);
        glDeleteVertexArrays(1, &rt.Vao);
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(rt.Context);
    }
    if (rt.Window)
        SDL_DestroyWindow(rt.Window);
    rt = GlRuntime{};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace

GlRuntime* AcquireRuntime()
{
    if (g_users == 0 && !Start(g_runtime)) {
        Stop(g_runtime);
        return nullptr;
    }
    ++g_users;
    return &g_runtime;
}

void ReleaseRuntime()
{
    if (g_users > 0 && --g_users == 0)
        Stop(g_runtime);
}

GlRuntime& Runtime()
{
    return g_runtime;
}

bool MakeCurrentOn(SDL_Window* window)
{
    GlRuntime& rt = g_runtime;
    SDL_Window* target = window ? window : rt.Window;
    if (!rt.Context)
        return false;
    if (target == rt.Drawable)
        return true;
    if (SDL_GL_MakeCurrent(target, rt.Context) != 0)
        return false;
    rt.Drawable = target;
    return true;
}

void ForgetAppliedState()
{
    g_runtime.StateOwner = nullptr;
}

GLenum ZeroTextureTarget(int index)
{
    return kZeroTargets[index];
}

} // namespace d3d11gl

void ReleaseWindowDrawable(SDL_Window* window)
{
    // SDL leaves no context current when it destroys the window of the current
    // one; GL objects are still released after that, on the hidden window.
    if (window && window == d3d11gl::Runtime().Drawable)
        d3d11gl::MakeCurrentOn(nullptr);
}
