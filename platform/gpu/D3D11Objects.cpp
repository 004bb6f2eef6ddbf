// The objects behind the interfaces: what each holds of GL, and how views
// attach their textures to a framebuffer.
#include "platform/gpu/D3D11Objects.h"

#include <cstdio>
#include <string>

namespace d3d11gl {

// Implements the objects that own GL names and the views that attach textures to a framebuffer.
// Buffers, textures, shaders and samplers delete their GL names on destruction, so a GL context
// must be current when the last reference goes. Views own no GL name; they keep a counted
// reference to their texture and pass its mip and slices to AttachColor. Vertex shaders also keep
// the programs linked with each pixel shader, so drawing with a known pair needs no new link.
Texture2D* AsTexture(ID3D11Resource* resource)
{
    if (!resource)
        return nullptr;
    D3D11_RESOURCE_DIMENSION dimension = D3D11_RESOURCE_DIMENSION_UNKNOWN;
    resource->GetType(&dimension);
    // The downcast is unchecked and relies on GetType: any resource that reports this dimension
    // must really be a Texture2D. The step through ID3D11Texture2D follows the inheritance chain.
    return dimension == D3D11_RESOURCE_DIMENSION_TEXTURE2D
               ? static_cast<Texture2D*>(static_cast<ID3D11Texture2D*>(resource))
               : nullptr;
}

Buffer* AsBuffer(ID3D11Resource* resource)
{
    if (!resource)
        return nullptr;
    D3D11_RESOURCE_DIMENSION dimension = D3D11_RESOURCE_DIMENSION_UNKNOWN;
    resource->GetType(&dimension);
    return dimension == D3D11_RESOURCE_DIMENSION_BUFFER ? static_cast<Buffer*>(static_cast<ID3D11Buffer*>(resource))
                                                        : nullptr;
}

// ---- resources and views ---------------------------------------------------------

Buffer::Buffer(Device* device, const D3D11_BUFFER_DESC& desc) : Child(device), Desc(desc) {}

Buffer::~Buffer()
{
    // Name may still be 0, in which case there is nothing to delete.
    if (Name)
        glDeleteBuffers(1, &Name);
}

// Only records the description and format; no GL texture is made here, so Name has to be filled in
// afterwards.
Texture2D::Texture2D(Device* device, const D3D11_TEXTURE2D_DESC& desc, const FormatInfo& info)
    : Child(device), Desc(desc), Info(info)
{
}

Texture2D::~Texture2D()
{
    if (Name)
        glDeleteTextures(1, &Name);
}

ShaderResourceView::ShaderResourceView(Device* device, Texture2D* texture, const D3D11_SHADER_RESOURCE_VIEW_DESC& desc)
    : Child(device), Texture(texture), Desc(desc)
{
    // Keeps the texture alive as long as the view, even after the caller releases its own
    // reference; the destructor gives this one back.
    Texture->AddRef();
}

ShaderResourceView::~ShaderResourceView()
{
    Texture->Release();
}

void ShaderResourceView::GetResource(ID3D11Resource** resource)
{
    // COM rule: the caller receives its own reference and must release it.
    Texture->AddRef();
    *resource = Texture;
}

// Attaches to whatever framebuffer is bound for drawing, so the caller binds it first. Despite the
// name it serves depth too, as the attachment point is a parameter.
void AttachColor(GLenum attachment, Texture2D* texture, UINT mip, UINT firstSlice, UINT slices)
{
    // A plain 2D texture has no slices, so the slice arguments are ignored.
    if (texture->Target == GL_TEXTURE_2D)
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture->Name, mip);
    else if (slices == 1 && texture->Target == GL_TEXTURE_CUBE_MAP)
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + firstSlice,
                               texture->Name, mip);
    else if (slices == 1)
        glFramebufferTextureLayer(GL_DRAW_FRAMEBUFFER, attachment, texture->Name, mip, firstSlice);
    else
        glFramebufferTexture(GL_DRAW_FRAMEBUFFER, attachment, texture->Name, mip); // every slice; draws go to 0
}

RenderTargetView::RenderTargetView(Device* device, Texture2D* texture, const D3D11_RENDER_TARGET_VIEW_DESC& desc)
    : Child(device), Texture(texture), Desc(desc)
{
    Texture->AddRef();
}

RenderTargetView::~RenderTargetView()
{
    Texture->Release();
}

void RenderTargetView::GetResource(ID3D11Resource** resource)
{
    Texture->AddRef();
    *resource = Texture;
}

void RenderTargetView::Attach(GLenum attachment) const
{
    // A single 2D view has no slice fields of its own, so it passes slice 0 and count 1.
    if (Desc.ViewDimension == D3D11_RTV_DIMENSION_TEXTURE2D)
        AttachColor(attachment, Texture, Desc.Texture2D.MipSlice, 0, 1);
    else
        AttachColor(attachment, Texture, Desc.Texture2DArray.MipSlice, Desc.Texture2DArray.FirstArraySlice,
                    Desc.Texture2DArray.ArraySize);
}

DepthStencilView::DepthStencilView(Device* device, Texture2D* texture, const D3D11_DEPTH_STENCIL_VIEW_DESC& desc)
    : Child(device), Texture(texture), Desc(desc)
{
    Texture->AddRef();
}

DepthStencilView::~DepthStencilView()
{
    Texture->Release();
}

void DepthStencilView::GetResource(ID3D11Resource** resource)
{
    Texture->AddRef();
    *resource = Texture;
}

GLenum DepthStencilView::Attachment() const
{
    // Packed depth-stencil storage goes to the combined attachment point, while other storage has
    // only depth to attach. Code that detaches the view should use the same point.
    return Texture->Storage == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
}

void DepthStencilView::Attach() const
{
    if (Desc.ViewDimension == D3D11_DSV_DIMENSION_TEXTURE2D)
        AttachColor(Attachment(), Texture, Desc.Texture2D.MipSlice, 0, 1);
    else
        AttachColor(Attachment(), Texture, Desc.Texture2DArray.MipSlice, Desc.Texture2DArray.FirstArraySlice,
                    Desc.Texture2DArray.ArraySize);
}

// ---- shaders and states -------------------------------------------------------------

PixelShader::~PixelShader()
{
    glDeleteShader(Shader);
}

VertexShader::~VertexShader()
{
    // Pairs that failed to link are stored with program 0 and skipped.
    for (const Linked& linked : programs_)
        if (linked.Program)
            glDeleteProgram(linked.Program);
    glDeleteShader(Shader);
}

// Returns the linked program for this vertex shader and the given pixel shader, linking on first
// use. The result is 0 if the pair does not link, and the program stays owned by this object, so
// callers must not delete it.
GLuint VertexShader::ProgramWith(const PixelShader& ps)
{
    // Matched by serial rather than by address, because a new pixel shader may be allocated where
    // a destroyed one was.
    for (const Linked& linked : programs_)
        if (linked.PixelShaderSerial == ps.Serial)
            return linked.Program;
    GLuint program = glCreateProgram();
    glAttachShader(program, Shader);
    glAttachShader(program, ps.Shader);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint logSize = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logSize);
        std::string log(static_cast<std::size_t>(std::max(logSize, 1)), '\0');
        glGetProgramInfoLog(program, logSize, nullptr, log.data());
        std::fprintf(stderr, "GPU: shaders do not link:\n%s\n", log.c_str());
        glDeleteProgram(program);
        program = 0; // remembered, so a broken pair is not linked again every draw
    } else {
        // A linked program no longer needs its shader objects. Left attached, they would outlive
        // their own deletion until the program went too.
        glDetachShader(program, Shader);
        glDetachShader(program, ps.Shader);
    }
    // Recorded only now, after success or failure is settled, so the entry holds either a usable
    // program or 0.
    programs_.push_back({ps.Serial, program});
    return program;
}

SamplerState::~SamplerState()
{
    glDeleteSamplers(1, &Name);
    // The second name exists only for some anisotropic samplers; 0 means none was made.
    if (SingleLevelName)
        glDeleteSamplers(1, &SingleLevelName);
}

} // namespace d3d11gl
