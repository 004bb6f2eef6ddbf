// The constant ring: fresh constant space for every constant-buffer write.
#include "platform/gpu/D3D11Objects.h"

#include <cstring>

namespace d3d11gl {
namespace {

// Chunks the ring may hold before it waits for the oldest one instead of adding
// another: far more than the renderer ever has in flight.
constexpr std::size_t kMaxChunks = 16;

bool Signalled(GLsync fence, GLuint64 timeoutNs)
{
    const GLenum status = glClientWaitSync(fence, timeoutNs ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, timeoutNs);
    return status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED;
}

GLuint NewChunkBuffer()
{
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(GlConstantRing::kChunkBytes), nullptr,
                 GL_STREAM_DRAW);
    return name;
}

} // namespace

GlConstantRing::GlConstantRing(GLint alignment) : alignment_(alignment > 0 ? static_cast<std::size_t>(alignment) : 256)
{
    chunks_.push_back({NewChunkBuffer(), nullptr, 1});
}

GlConstantRing::~GlConstantRing()
{
    for (Chunk& chunk : chunks_) {
        if (chunk.Done)
            glDeleteSync(chunk.Done);
        glDeleteBuffers(1, &chunk.Name);
    }
}

// Leaves the current chunk for the next one whose draws are done, or a new one:
// never a wait while there is room. The chunk left gets its fence at the next
// present, not now: a fence flushes the queued draws to the renderer, and Mesa's
// software renderer (22.3) now and then corrupts its heap when it is handed
// draws in the middle of a frame while it still rasterises earlier ones.
void GlConstantRing::MoveOn()
{
    const std::uint32_t next = static_cast<std::uint32_t>((current_ + 1) % chunks_.size());
    Chunk& candidate = chunks_[next];
    const bool free = next != current_ && candidate.Done && Signalled(candidate.Done, 0);
    if (next != current_ && (free || chunks_.size() >= kMaxChunks)) {
        if (!free) {
            // Only drawing that never presents gets here with the chunk unfenced.
            if (!candidate.Done)
                Fence(candidate);
            constexpr GLuint64 kForever = ~GLuint64(0);
            Signalled(candidate.Done, kForever);
        }
        glDeleteSync(candidate.Done);
        candidate.Done = nullptr;
        ++candidate.Generation;
        current_ = next;
    } else {
        // Ranges in the chunks after it move one place on, and are written again
        // when next drawn with (Holds checks the name too).
        current_ = current_ + 1;
        chunks_.insert(chunks_.begin() + current_, Chunk{NewChunkBuffer(), nullptr, 1});
    }
    head_ = 0;
}

GlConstantRing::Range GlConstantRing::Write(const void* data, std::size_t bytes)
{
    const std::size_t taken = (bytes + alignment_ - 1) / alignment_ * alignment_;
    if (head_ + taken > kChunkBytes)
        MoveOn();
    Chunk& chunk = chunks_[current_];
    const Range range = {chunk.Name, static_cast<GLintptr>(head_), current_, chunk.Generation};
    glBindBuffer(GL_COPY_WRITE_BUFFER, chunk.Name);
    // Nothing queued reads this range, so the write need not wait for anything.
    void* target = glMapBufferRange(GL_COPY_WRITE_BUFFER, range.Offset, static_cast<GLsizeiptr>(bytes),
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (target) {
        std::memcpy(target, data, bytes);
        glUnmapBuffer(GL_COPY_WRITE_BUFFER);
    } else {
        glBufferSubData(GL_COPY_WRITE_BUFFER, range.Offset, static_cast<GLsizeiptr>(bytes), data);
    }
    head_ += taken;
    return range;
}

void GlConstantRing::Fence(Chunk& chunk)
{
    chunk.Done = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    ++MutableCounters().Fences;
}

void GlConstantRing::FenceLeftChunks()
{
    for (std::uint32_t i = 0; i < chunks_.size(); ++i)
        if (i != current_ && !chunks_[i].Done)
            Fence(chunks_[i]);
}

bool GlConstantRing::Holds(const Range& range) const
{
    return range.Name != 0 && range.Chunk < chunks_.size() && chunks_[range.Chunk].Name == range.Name &&
           chunks_[range.Chunk].Generation == range.Generation;
}

} // namespace d3d11gl
