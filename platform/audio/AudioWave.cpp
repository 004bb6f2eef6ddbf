// WAV reading. Our own code walks the RIFF chunks and checks the format and every
// size against the bytes that are really there, so that a truncated or lying file
// is refused before anything decodes it; libsndfile then decodes the checked bytes,
// ADPCM included, from memory.
#include "platform/audio/Audio.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace DirectX {
namespace {

constexpr std::uint16_t WAVE_FORMAT_PCM = 0x0001;
constexpr std::uint16_t WAVE_FORMAT_ADPCM = 0x0002; // Microsoft ADPCM
constexpr std::uint16_t WAVE_FORMAT_IEEE_FLOAT = 0x0003;
constexpr std::uint16_t WAVE_FORMAT_IMA_ADPCM = 0x0011;
constexpr std::uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

constexpr std::size_t kRiffHeaderBytes = 12;    // "RIFF", size, "WAVE"
constexpr std::size_t kChunkHeaderBytes = 8;    // id, size
constexpr std::size_t kFormatBytes = 16;        // the fields every format has
constexpr std::size_t kFormatExBytes = 18;      // ... and the extension size
constexpr std::size_t kExtensibleBytes = 22;    // valid bits, channel mask, sub-format
constexpr std::size_t kMsAdpcmCoefficients = 7; // the standard predictor pairs
constexpr int kMaxChannels = 2;

// The last 14 bytes of every sub-format GUID of an extensible format.
constexpr std::uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t Read16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t Read32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct Chunk
{
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// Finds the first "fmt " and "data" chunks. A chunk that claims more bytes than
// the file has left makes the file truncated.
bool FindChunks(const std::uint8_t* bytes, std::size_t size, Chunk& format, Chunk& data)
{
    if (size < kRiffHeaderBytes || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return false;
    std::size_t pos = kRiffHeaderBytes;
    while (size - pos >= kChunkHeaderBytes && !(format.data && data.data)) {
        const std::uint8_t* id = bytes + pos;
        const std::size_t chunkSize = Read32(bytes + pos + 4);
        pos += kChunkHeaderBytes;
        if (chunkSize > size - pos)
            return false;
        if (!format.data && std::memcmp(id, "fmt ", 4) == 0)
            format = {bytes + pos, chunkSize};
        else if (!data.data && std::memcmp(id, "data", 4) == 0)
            data = {bytes + pos, chunkSize};
        pos += chunkSize;
        if ((chunkSize & 1) && pos < size)
            ++pos; // chunks are padded to even sizes
    }
    return format.data && data.data;
}

struct Format
{
    std::uint16_t tag = 0; // after resolving an extensible format
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bitsPerSample = 0;
};

// Checks that the format is one the mixer plays and that its fields agree.
bool ReadFormat(const Chunk& chunk, Format& format)
{
    if (chunk.size < kFormatBytes)
        return false;
    const std::uint8_t* p = chunk.data;
    format.tag = Read16(p);
    format.channels = Read16(p + 2);
    format.sampleRate = static_cast<int>(std::min<std::uint32_t>(Read32(p + 4), 0x7FFFFFFF));
    format.blockAlign = Read16(p + 12);
    format.bitsPerSample = Read16(p + 14);

    std::size_t extraBytes = 0;
    if (chunk.size >= kFormatExBytes) {
        extraBytes = Read16(p + 16);
        if (extraBytes > chunk.size - kFormatExBytes)
            return false;
    }
    const std::uint8_t* extra = p + kFormatExBytes;

    if (format.tag == WAVE_FORMAT_EXTENSIBLE) {
        // Valid bits (2 bytes), channel mask (4), then the sub-format GUID, whose
        // first two bytes are the plain format's tag.
        const std::uint8_t* subFormat = extra + 6;
        if (extraBytes < kExtensibleBytes || std::memcmp(subFormat + 2, kSubFormatTail, sizeof kSubFormatTail) != 0)
            return false;
        format.tag = Read16(subFormat);
        if (format.tag != WAVE_FORMAT_PCM && format.tag != WAVE_FORMAT_IEEE_FLOAT)
            return false;
    }

    if (format.channels < 1 || format.channels > kMaxChannels || format.sampleRate < 1)
        return false;
    const int channels = format.channels;
    switch (format.tag) {
    case WAVE_FORMAT_PCM:
        return (format.bitsPerSample == 8 || format.bitsPerSample == 16 || format.bitsPerSample == 24 ||
                format.bitsPerSample == 32) &&
               format.blockAlign == channels * format.bitsPerSample / 8;
    case WAVE_FORMAT_IEEE_FLOAT:
        return format.bitsPerSample == 32 && format.blockAlign == channels * 4;
    case WAVE_FORMAT_IMA_ADPCM: {
        // Each block: a 4-byte header per channel, then 4-bit codes.
        if (format.bitsPerSample != 4 || extraBytes < 2 || format.blockAlign <= 4 * channels ||
            format.blockAlign % (4 * channels) != 0)
            return false;
        const int samplesPerBlock = Read16(extra);
        return samplesPerBlock == (format.blockAlign - 4 * channels) * 2 / channels + 1;
    }
    case WAVE_FORMAT_ADPCM: {
        // Each block: a 7-byte header per channel, then 4-bit codes; the extension
        // holds the samples per block and the predictor coefficient pairs.
        if (format.bitsPerSample != 4 || extraBytes < 4 || format.blockAlign <= 7 * channels)
            return false;
        const int samplesPerBlock = Read16(extra);
        const std::size_t coefficients = Read16(extra + 2);
        return coefficients >= kMsAdpcmCoefficients && extraBytes >= 4 + 4 * coefficients &&
               samplesPerBlock == (format.blockAlign - 7 * channels) * 2 / channels + 2;
    }
    default:
        return false;
    }
}

// libsndfile's view of a file in memory.
struct MemoryFile
{
    const std::uint8_t* bytes;
    sf_count_t size;
    sf_count_t pos;
};

sf_count_t MemoryLength(void* user)
{
    return static_cast<MemoryFile*>(user)->size;
}

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t base = 0;
    switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = file->pos; break;
    case SEEK_END: base = file->size; break;
    default: return -1;
    }
    if (offset < -base || offset > file->size - base)
        return -1;
    file->pos = base + offset;
    return file->pos;
}

sf_count_t MemoryRead(void* out, sf_count_t count, void* user)
{
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, file->size - file->pos);
    std::memcpy(out, file->bytes + file->pos, static_cast<std::size_t>(n));
    file->pos += n;
    return n;
}

sf_count_t MemoryWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t MemoryTell(void* user)
{
    return static_cast<MemoryFile*>(user)->pos;
}

} // namespace

bool DecodeWave(const std::uint8_t* bytes, std::size_t size, WaveData& out)
{
    out = WaveData{};
    Chunk formatChunk, dataChunk;
    Format format;
    if (!bytes || !FindChunks(bytes, size, formatChunk, dataChunk) || !ReadFormat(formatChunk, format))
        return false;
    const std::size_t wholeBlocks = dataChunk.size / static_cast<std::size_t>(format.blockAlign);
    if (wholeBlocks == 0)
        return false;

    // libsndfile sees the file up to the end of the checked data chunk, nothing past it.
    const std::size_t checkedBytes = static_cast<std::size_t>(dataChunk.data - bytes) + dataChunk.size;
    MemoryFile file{bytes, static_cast<sf_count_t>(checkedBytes), 0};
    SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sound)
        return false;

    const bool isAdpcm = format.tag == WAVE_FORMAT_ADPCM || format.tag == WAVE_FORMAT_IMA_ADPCM;
    const bool asFloat = !isAdpcm && format.bitsPerSample > 16;
    const int container = info.format & SF_FORMAT_TYPEMASK;
    const bool agrees = (container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX) && info.channels == format.channels &&
                        info.samplerate == format.sampleRate && info.frames > 0;
    // Whole frames of PCM, or what the ADPCM blocks decode to.
    const std::size_t expected = isAdpcm ? static_cast<std::size_t>(std::max<sf_count_t>(info.frames, 0)) : wholeBlocks;
    bool ok = agrees && (isAdpcm || static_cast<std::size_t>(info.frames) >= expected);
    if (ok) {
        const std::size_t samples = expected * static_cast<std::size_t>(format.channels);
        sf_count_t got = 0;
        if (asFloat) {
            out.samplesFloat.resize(samples);
            got = sf_readf_float(sound, out.samplesFloat.data(), static_cast<sf_count_t>(expected));
        } else {
            out.samples16.resize(samples);
            got = sf_readf_short(sound, out.samples16.data(), static_cast<sf_count_t>(expected));
        }
        // PCM decodes every whole frame; ADPCM at least something.
        ok = isAdpcm ? got > 0 : static_cast<std::size_t>(got) == expected;
        if (ok) {
            const std::size_t kept = static_cast<std::size_t>(got) * static_cast<std::size_t>(format.channels);
            out.samplesFloat.resize(asFloat ? kept : 0);
            out.samples16.resize(asFloat ? 0 : kept);
            out.channels = format.channels;
            out.sampleRate = format.sampleRate;
            out.frames = static_cast<std::size_t>(got);
        }
    }
    sf_close(sound);
    if (!ok)
        out = WaveData{};
    return ok;
}

} // namespace DirectX
