// The factory and the swap chain. Buffer 0 is an ordinary texture (render target,
// and shader resource when asked), so the frame is drawn exactly as any other
// target; Present copies it into the window, flipping it to GL's bottom-up rows
// with one blit (unscaled while the window has the buffer's size), and swaps. From
// its creation the swap chain keeps the shared GL context current on its window,
// so no frame changes drawable. The window association is left as it is made by
// default: Alt+Enter switches the window to full screen, where the picture keeps
// its shape between black bars.
#include "platform/gpu/D3D11Objects.h"

namespace d3d11gl {
namespace {

using d3d11_test::Step;

class SwapChain final : public Object<IDXGISwapChain> {
public:
    SwapChain(const DXGI_SWAP_CHAIN_DESC& desc, Device* device, ID3D11Texture2D* buffer)
        : desc_(desc), window_(desc.OutputWindow->sdl), device_(device), buffer_(buffer)
    {
        device_->AddRef();
        AssociateSwapChainWindow(desc_.OutputWindow, static_cast<int>(desc_.BufferDesc.Width),
                                 static_cast<int>(desc_.BufferDesc.Height));
        // Present reads the buffer through a framebuffer of its own, set up once.
        glGenFramebuffers(1, &readFbo_);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, AsTexture(buffer_)->Name, 0);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    }

    ~SwapChain() override
    {
        glDeleteFramebuffers(1, &readFbo_);
        AssociateSwapChainWindow(desc_.OutputWindow, 0, 0); // nothing for a window that is gone
        // The window may be gone already (the window layer then moved the context).
        if (Runtime().Drawable == window_)
            MakeCurrentOn(nullptr);
        buffer_->Release();
        device_->Release();
    }

    HRESULT Present(UINT, UINT) override
    {
        GlRuntime& rt = Runtime();
        SDL_Window* window = window_;
        if (!MakeCurrentOn(window))
            return DXGI_ERROR_INVALID_CALL;
        const Texture2D* texture = AsTexture(buffer_);
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(window, &width, &height);
        const GLint w = static_cast<GLint>(texture->Desc.Width);
        const GLint h = static_cast<GLint>(texture->Desc.Height);
        // The blit obeys the scissor test, which a clear or copy must not.
        if (rt.ScissorOn)
            glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        const PictureRect fit = FitPicture(w, h, width, height);
        if (fit.width != width || fit.height != height) {
            const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            glClearBufferfv(GL_COLOR, 0, black);
        }
        // GL's rows count from the bottom: the picture's top row goes to the top of the fit.
        const GLint top = height - fit.y;
        glBlitFramebuffer(0, 0, w, h, fit.x, top, fit.x + fit.width, top - fit.height, GL_COLOR_BUFFER_BIT,
                          fit.width == w && fit.height == h ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, rt.DrawFbo);
        if (rt.ScissorOn)
            glEnable(GL_SCISSOR_TEST);
        SDL_GL_SwapWindow(window);
        // Mesa's software renderer (22.3) now and then corrupts its heap when it
        // is handed new draws while it still rasterises earlier ones, so there
        // the next frame starts only once this one is drawn.
        if (rt.SoftwareRenderer)
            glFinish();
        rt.Constants->FenceLeftChunks();
        ++MutableCounters().Presents;
        return S_OK;
    }

    HRESULT GetBuffer(UINT index, ID3D11Texture2D** surface) override
    {
        if (surface)
            *surface = nullptr;
        if (index != 0 || !surface)
            return DXGI_ERROR_INVALID_CALL;
        if (ConsumeFailure(Step::GetBuffer))
            return E_FAIL;
        buffer_->AddRef();
        *surface = buffer_;
        return S_OK;
    }

    HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* desc) override
    {
        if (!desc)
            return E_INVALIDARG;
        *desc = desc_;
        return S_OK;
    }

private:
    DXGI_SWAP_CHAIN_DESC desc_;
    SDL_Window* const window_;
    Device* device_;
    ID3D11Texture2D* buffer_;
    GLuint readFbo_ = 0;
};

bool BackBufferFormat(DXGI_FORMAT format)
{
    return format == DXGI_FORMAT_R8G8B8A8_UNORM || format == DXGI_FORMAT_R8G8B8A8_UNORM_SRGB ||
           format == DXGI_FORMAT_B8G8R8A8_UNORM || format == DXGI_FORMAT_B8G8R8A8_UNORM_SRGB;
}

class Factory final : public Object<IDXGIFactory1> {
public:
    HRESULT CreateSwapChain(IUnknown* pDevice, DXGI_SWAP_CHAIN_DESC* pDesc, IDXGISwapChain** ppSwapChain) override
    {
        if (ppSwapChain)
            *ppSwapChain = nullptr;
        auto* device = dynamic_cast<Device*>(pDevice);
        if (!device || !pDesc || !ppSwapChain)
            return DXGI_ERROR_INVALID_CALL;
        DXGI_SWAP_CHAIN_DESC desc = *pDesc;
        SDL_Window* window = desc.OutputWindow ? desc.OutputWindow->sdl : nullptr;
        if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) || desc.BufferCount < 1 ||
            desc.SampleDesc.Count != 1 || desc.SampleDesc.Quality != 0 || !BackBufferFormat(desc.BufferDesc.Format) ||
            desc.SwapEffect != DXGI_SWAP_EFFECT_DISCARD || !(desc.BufferUsage & DXGI_USAGE_RENDER_TARGET_OUTPUT))
            return DXGI_ERROR_INVALID_CALL;
        if (ConsumeFailure(Step::CreateSwapChain))
            return E_FAIL;
        if (desc.BufferDesc.Width == 0 || desc.BufferDesc.Height == 0) {
            int w = 0;
            int h = 0;
            SDL_GetWindowSize(window, &w, &h);
            desc.BufferDesc.Width = desc.BufferDesc.Width ? desc.BufferDesc.Width : static_cast<UINT>(w);
            desc.BufferDesc.Height = desc.BufferDesc.Height ? desc.BufferDesc.Height : static_cast<UINT>(h);
        }
        D3D11_TEXTURE2D_DESC buffer{};
        buffer.Width = desc.BufferDesc.Width;
        buffer.Height = desc.BufferDesc.Height;
        buffer.MipLevels = 1;
        buffer.ArraySize = 1;
        buffer.Format = desc.BufferDesc.Format;
        buffer.SampleDesc = {1, 0};
        buffer.Usage = D3D11_USAGE_DEFAULT;
        buffer.BindFlags = D3D11_BIND_RENDER_TARGET |
                           ((desc.BufferUsage & DXGI_USAGE_SHADER_INPUT) ? D3D11_BIND_SHADER_RESOURCE : 0u);
        ID3D11Texture2D* texture = nullptr;
        if (const HRESULT hr = device->CreateTexture2D(&buffer, nullptr, &texture); FAILED(hr))
            return hr;
        if (!MakeCurrentOn(window)) {
            texture->Release();
            return DXGI_ERROR_INVALID_CALL;
        }
        SDL_GL_SetSwapInterval(0); // the game presents with sync interval 0 and keeps its own pace
        *ppSwapChain = new SwapChain(desc, device, texture);
        return S_OK;
    }
};

} // namespace
} // namespace d3d11gl

HRESULT CreateDXGIFactory1(IDXGIFactory1** ppFactory)
{
    if (!ppFactory)
        return E_INVALIDARG;
    *ppFactory = nullptr;
    if (d3d11gl::ConsumeFailure(d3d11_test::Step::CreateDXGIFactory1))
        return E_FAIL;
    *ppFactory = new d3d11gl::Factory();
    return S_OK;
}
