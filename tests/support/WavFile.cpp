/*
 * Builds WAV files in memory from float samples, stores and reads them as files, and measures the
 * loudness of a stereo mix. Encode fills the fmt and data chunks separately, since their sizes
 * must be known before the RIFF header is written, and passes every sample through PutSample. Sine
 * makes input for Encode, and Measure gives levels to compare with the amplitude that went in.
 */
#include "tests/support/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace wavfile {
namespace {

// Little endian, as WAV requires, and only the low 16 bits are kept: 0x1234 becomes 34 12.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

void PutSample(std::vector<std::uint8_t>& out, const Format& format, float value)
{
    const double v = std::clamp<double>(value, -1.0, 1.0);
    // Float samples are stored bit for bit, without the clamp, and take four bytes whatever
    // bitsPerSample says, so a kFloat format needs 32 there for blockAlign to agree.
    if (format.tag == kFloat) {
        float f = value;
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        Put32(out, bits);
        return;
    }
    switch (format.bitsPerSample) {
    // 8-bit WAV is unsigned with silence at 128: -1 gives 1, 0 gives 128 and 1 gives 255.
    case 8: out.push_back(static_cast<std::uint8_t>(std::lround(v * 127.0) + 128)); break;
    // The cast keeps the two's complement bits: -0.5 rounds to -16384 and is written as 00 C0.
    case 16: Put16(out, static_cast<std::uint32_t>(std::lround(v * 32767.0))); break;
    case 24: {
        // Only the low three bytes are written: -1 is -8388607, or 01 00 80.
        const std::uint32_t s = static_cast<std::uint32_t>(std::lround(v * 8388607.0));
        Put16(out, s & 0xFFFF);
        out.push_back(static_cast<std::uint8_t>(s >> 16));
        break;
    }
    default: Put32(out, static_cast<std::uint32_t>(std::llround(v * 2147483647.0))); break;
    }
}

} // namespace

std::vector<std::uint8_t> Encode(const Format& format, const std::vector<float>& samples)
{
    // Bytes per frame over all channels: 16-bit stereo gives 2 * 16 / 8 = 4.
    const int blockAlign = format.channels * format.bitsPerSample / 8;
    std::vector<std::uint8_t> fmt;
    Put16(fmt, format.extensible ? 0xFFFE : format.tag);
    Put16(fmt, static_cast<std::uint32_t>(format.channels));
    Put32(fmt, static_cast<std::uint32_t>(format.sampleRate));
    Put32(fmt, static_cast<std::uint32_t>(format.sampleRate * blockAlign));
    Put16(fmt, static_cast<std::uint32_t>(blockAlign));
    Put16(fmt, static_cast<std::uint32_t>(format.bitsPerSample));
    if (format.extensible) {
        static const std::uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        // Size of the extension that follows: 2 + 4 + 2 + 14 = 22 bytes.
        Put16(fmt, 22);
        Put16(fmt, static_cast<std::uint32_t>(format.bitsPerSample));
        Put32(fmt, format.channels == 1 ? 0x4 : 0x3); // centre, or front left and right
        // The tag and the 14 tail bytes together form the 16-byte sub-format GUID.
        Put16(fmt, format.tag);
        fmt.insert(fmt.end(), tail, tail + sizeof tail);
    }
    std::vector<std::uint8_t> data;
    for (float s : samples)
        PutSample(data, format, s);

    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    // Counts everything after this field, the pad byte included. Three 8-bit mono PCM samples give
    // 4 + 8 + 16 + 8 + 3 + 1 = 40, in a file of 48 bytes.
    Put32(out, static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + data.size() + (data.size() & 1)));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, static_cast<std::uint32_t>(fmt.size()));
    out.insert(out.end(), fmt.begin(), fmt.end());
    PutTag(out, "data");
    Put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // RIFF chunks are padded to an even length, but the data size above leaves the pad out.
    if (data.size() & 1)
        out.push_back(0);
    return out;
}

std::vector<float> Sine(double hz, int sampleRate, int frames, float amplitude, int channels)
{
    constexpr double kTwoPi = 6.283185307179586;
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(frames * channels));
    for (int i = 0; i < frames; ++i) {
        const float v = amplitude * static_cast<float>(std::sin(kTwoPi * hz * i / sampleRate));
        for (int c = 0; c < channels; ++c)
            out.push_back(c == 0 ? v : -v);
    }
    return out;
}

std::string WriteScratch(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const char* dir = std::getenv("VOYARA_TEST_TMP");
    // Tests run side by side, each in its own process: the process id keeps their files apart.
    const std::string path = std::string(dir ? dir : "/tmp") + "/" + std::to_string(getpid()) + "_" + name;
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string CorpusPath(const std::string& name)
{
    // Relative, so it depends on the current folder, which ScratchWorkingFolder and WithoutAssets
    // change.
    return "tests/fuzz/corpus/wav_loader/" + name;
}

std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty vector.
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

double Level::Both() const
{
    // Averages the power, not the levels: 0.3 and 0.4 give about 0.354.
    return std::sqrt((left * left + right * right) / 2.0);
}

Level Measure(const std::vector<float>& stereo, std::size_t skipFrames)
{
    Level level;
    const std::size_t frames = stereo.size() / 2;
    // Too short a mix measures as silence; going on would divide by zero or wrap the unsigned
    // subtraction below.
    if (frames <= skipFrames)
        return level;
    // Until the roots are taken, left and right hold sums of squares. A sine of peak 0.5 over
    // whole periods ends near 0.354.
    for (std::size_t i = skipFrames; i < frames; ++i) {
        level.left += stereo[2 * i] * stereo[2 * i];
        level.right += stereo[2 * i + 1] * stereo[2 * i + 1];
    }
    const double n = static_cast<double>(frames - skipFrames);
    level.left = std::sqrt(level.left / n);
    level.right = std::sqrt(level.right / n);
    return level;
}

} // namespace wavfile
