/*
 * Checks the WAV decoder from both sides: intact files must come back with the right layout and
 * samples, damaged ones must be refused. Inputs are encoded in memory from a sine or read from a
 * small corpus, then handed as bytes to DecodeWave, which fills a WaveData. The samples arrive in
 * one of two arrays, 16-bit or float, so comparisons go through a helper that hides which one was
 * used. The rejection tests take a whole file and cut it short or overwrite bytes of its header.
 */
#include "platform/audio/Audio.h"
#include "tests/support/WavFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

using DirectX::DecodeWave;
using DirectX::WaveData;

namespace {

bool Decode(const std::vector<std::uint8_t>& bytes, WaveData& out)
{
    return DecodeWave(bytes.data(), bytes.size(), out);
}

// Sample i of channel c, -1 to 1, whichever way the decoder stored it.
float SampleAt(const WaveData& wave, std::size_t i, int c)
{
    // Samples are interleaved by frame: in stereo, frame 3 of channel 1 is at 3 * 2 + 1 = 7.
    const std::size_t at = i * static_cast<std::size_t>(wave.channels) + static_cast<std::size_t>(c);
    // An empty float array means 16-bit storage. Dividing by 32768 maps -32768 to exactly -1 and
    // 32767 to just under 1.
    return wave.samplesFloat.empty() ? wave.samples16[at] / 32768.0f : wave.samplesFloat[at];
}

const char* const kCorpus[] = {
    "pcm8_mono.wav",          "pcm16_stereo.wav",           "pcm24_mono.wav",
    "pcm32_stereo.wav",       "float_mono.wav",             "extensible_pcm16_stereo.wav",
    "extensible_float_mono.wav", "ima_adpcm_mono.wav",      "ima_adpcm_stereo.wav",
    "ms_adpcm_mono.wav",      "ms_adpcm_stereo.wav",
};

// Walks the RIFF chunks and returns the offset just past the samples, without a pad byte, or 0
// when there is no "data" chunk.
std::size_t DataChunkEnd(const std::vector<std::uint8_t>& bytes)
{
    // The chunks start after "RIFF", the file size and "WAVE", 12 bytes in all. A chunk header
    // takes 8 bytes, so the walk stops when fewer remain.
    for (std::size_t pos = 12; pos + 8 <= bytes.size();) {
        // Sizes are little-endian. The top byte is widened before its shift, because 0x80 << 24
        // does not fit a signed int.
        const std::size_t size = bytes[pos + 4] | bytes[pos + 5] << 8 | bytes[pos + 6] << 16 |
                                 static_cast<std::size_t>(bytes[pos + 7]) << 24;
        if (std::memcmp(&bytes[pos], "data", 4) == 0)
            return pos + 8 + size;
        // Chunks start at even offsets: a body of 3 bytes is followed by one pad byte, so the next
        // header is 8 + 3 + 1 = 12 bytes on.
        pos += 8 + size + (size & 1);
    }
    return 0;
}

} // namespace

TEST(AudioWave, DecodesEveryPcmAndFloatLayout)
{
    struct Case
    {
        wavfile::Format format;
        bool asFloat;
        float tolerance;
    };
    // 8-bit and 16-bit samples are expected in the 16-bit array, wider ones as floats. The
    // tolerances follow the step of the format: 1/128 for 8 bits, 1/32768 for 16 bits. Float input
    // must come back bit for bit, hence 0.
    const Case cases[] = {
        {{wavfile::kPcm, 1, 8000, 8, false}, false, 1.0f / 100},
        {{wavfile::kPcm, 2, 22050, 16, false}, false, 1.0f / 16000},
        {{wavfile::kPcm, 1, 44100, 24, false}, true, 1e-6f},
        {{wavfile::kPcm, 2, 48000, 32, false}, true, 1e-6f},
        {{wavfile::kFloat, 1, 48000, 32, false}, true, 0.0f},
        {{wavfile::kPcm, 2, 48000, 16, true}, false, 1.0f / 16000},
        {{wavfile::kFloat, 2, 32000, 32, true}, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bits " << c.format.bitsPerSample << " tag " << c.format.tag
                                        << " extensible " << c.format.extensible);
        // An odd frame count makes the 8-bit mono data chunk odd, so it is padded.
        const auto samples = wavfile::Sine(440.0, c.format.sampleRate, 101, 0.5f, c.format.channels);
        WaveData wave;
        ASSERT_TRUE(Decode(wavfile::Encode(c.format, samples), wave));
        EXPECT_EQ(wave.channels, c.format.channels);
        EXPECT_EQ(wave.sampleRate, c.format.sampleRate);
        // Fatal on a mismatch, since the loop below uses the decoded frame count to index the
        // source samples.
        ASSERT_EQ(wave.frames, 101u);
        EXPECT_EQ(wave.samplesFloat.empty(), !c.asFloat);
        for (std::size_t i = 0; i < wave.frames; ++i)
            for (int ch = 0; ch < wave.channels; ++ch)
                ASSERT_NEAR(SampleAt(wave, i, ch), samples[i * c.format.channels + ch], c.tolerance) << i;
    }
}

TEST(AudioWave, DecodesImaAndMicrosoftAdpcm)
{
    for (const char* name : {"ima_adpcm_mono.wav", "ima_adpcm_stereo.wav", "ms_adpcm_mono.wav", "ms_adpcm_stereo.wav"}) {
        SCOPED_TRACE(name);
        WaveData wave;
        ASSERT_TRUE(Decode(wavfile::ReadFile(wavfile::CorpusPath(name)), wave));
        const int channels = std::strstr(name, "stereo") ? 2 : 1;
        EXPECT_EQ(wave.channels, channels);
        EXPECT_EQ(wave.sampleRate, 8000);
        EXPECT_TRUE(wave.samplesFloat.empty());
        // The encoder's source: 2000 frames of the corpus sine. ADPCM is lossy, so
        // compare by the error's RMS.
        ASSERT_GE(wave.frames, 2000u);
        const auto source = wavfile::Sine(440.0, 8000, 2000, 0.5f, channels);
        double error = 0.0;
        // Only the 2000 source frames are compared. ADPCM codes whole blocks, so the decoder may
        // return some frames more.
        for (std::size_t i = 0; i < 2000; ++i)
            for (int ch = 0; ch < channels; ++ch) {
                const double d = SampleAt(wave, i, ch) - source[i * channels + ch];
                error += d * d;
            }
        // The squared error is averaged over all samples of all channels. A sine of amplitude 0.5
        // has an RMS of 0.5 / sqrt(2) = 0.354, so the limit is about a seventh of the signal.
        EXPECT_LT(std::sqrt(error / (2000.0 * channels)), 0.05); // the sine itself is 0.35
    }
}

TEST(AudioWave, SkipsOtherChunksWithTheirPadding)
{
    auto bytes = wavfile::Encode({wavfile::kPcm, 1, 8000, 16, false}, wavfile::Sine(440.0, 8000, 10, 0.5f));
    // A 3-byte "LIST" chunk and its pad byte between "fmt " and "data".
    const std::uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is where "data" begins in a plain PCM file: 12 bytes of RIFF header, 8 of chunk
    // header and 16 of format.
    bytes.insert(bytes.begin() + 36, std::begin(list), std::end(list));
    WaveData wave;
    ASSERT_TRUE(Decode(bytes, wave));
    EXPECT_EQ(wave.frames, 10u);
}

TEST(AudioWave, EveryCorpusFileDecodesAndEveryTruncationIsRejected)
{
    for (const char* name : kCorpus) {
        SCOPED_TRACE(name);
        const auto bytes = wavfile::ReadFile(wavfile::CorpusPath(name));
        WaveData wave;
        ASSERT_TRUE(Decode(bytes, wave));
        EXPECT_GT(wave.frames, 0u);
        // Cut anywhere before the end of its samples, the file is refused. Each cut
        // is copied into a buffer of exactly its size, so the sanitizers see any
        // read past it.
        const std::size_t end = DataChunkEnd(bytes);
        // With an end of 0 the loop below would not run at all and the test would pass without
        // checking a cut.
        ASSERT_GT(end, 0u);
        for (std::size_t size = 0; size < end; ++size) {
            const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
            ASSERT_FALSE(Decode(cut, wave)) << "cut at " << size;
            // The same WaveData was filled by the full decode above, so this also shows that a
            // refused file clears the old frame count.
            EXPECT_EQ(wave.frames, 0u);
        }
    }
}

TEST(AudioWave, RejectsCorruptHeaders)
{
    const auto pcm = wavfile::Encode({wavfile::kPcm, 1, 8000, 16, false}, wavfile::Sine(440.0, 8000, 64, 0.5f));
    const auto extensible =
        wavfile::Encode({wavfile::kPcm, 1, 8000, 16, true}, wavfile::Sine(440.0, 8000, 64, 0.5f));
    const auto ima = wavfile::ReadFile(wavfile::CorpusPath("ima_adpcm_mono.wav"));
    const auto ms = wavfile::ReadFile(wavfile::CorpusPath("ms_adpcm_mono.wav"));

    struct Patch
    {
        const char* what;
        const std::vector<std::uint8_t>* file;
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
    };
    // Offsets into the plain header: 16 format chunk size, 20 format tag, 22 channels, 24 sample
    // rate, 32 block size, 34 bits per sample, 36 "data", 40 data size. With a longer format
    // chunk, 36 holds the extension size instead, and the fields of the extension follow from 38.
    // For example, block size {0x02, 0x01} is 0x0102 = 258, which is not a multiple of 4.
    const Patch patches[] = {
        {"not RIFF", &pcm, 0, {'R', 'I', 'F', 'X'}},
        {"not WAVE", &pcm, 8, {'A', 'V', 'I', ' '}},
        {"format chunk too short", &pcm, 16, {14, 0, 0, 0}},
        {"format chunk longer than the file", &pcm, 16, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"no channels", &pcm, 22, {0, 0}},
        {"three channels", &pcm, 22, {3, 0}},
        {"sample rate 0", &pcm, 24, {0, 0, 0, 0}},
        {"12-bit samples", &pcm, 34, {12, 0}},
        {"block size disagrees", &pcm, 32, {4, 0}},
        {"unknown format", &pcm, 20, {0x55, 0}},
        {"no data chunk", &pcm, 36, {'j', 'u', 'n', 'k'}},
        {"no format chunk", &pcm, 12, {'j', 'u', 'n', 'k'}},
        {"data longer than the file", &pcm, 40, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"no whole sample frame", &pcm, 40, {1, 0, 0, 0}},
        {"empty data", &pcm, 40, {0, 0, 0, 0}},
        {"extension longer than its chunk", &extensible, 36, {23, 0}},
        {"extensible sub-format not PCM or float", &extensible, 44, {0x02, 0}},
        {"extensible sub-format GUID broken", &extensible, 50, {0x11}},
        {"IMA samples per block disagree", &ima, 38, {0x00, 0x02}},
        {"IMA block size not whole words", &ima, 32, {0x02, 0x01}},
        {"IMA without its extension", &ima, 16, {16, 0, 0, 0}},
        {"MS ADPCM without coefficients", &ms, 40, {0, 0}},
        {"MS ADPCM coefficients past the extension", &ms, 40, {9, 0}},
        {"MS ADPCM block smaller than its header", &ms, 32, {6, 0}},
        {"ADPCM with 8-bit codes", &ms, 34, {8, 0}},
    };
    for (const Patch& patch : patches) {
        SCOPED_TRACE(patch.what);
        // A fresh copy for each patch, so that one damage at a time is tested.
        std::vector<std::uint8_t> bytes = *patch.file;
        // Patches overwrite and do not insert, so they must fit inside the file or the copy would
        // write past its end.
        ASSERT_LE(patch.offset + patch.bytes.size(), bytes.size());
        std::copy(patch.bytes.begin(), patch.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(patch.offset));
        WaveData wave;
        EXPECT_FALSE(Decode(bytes, wave));
    }

    WaveData wave;
    EXPECT_FALSE(DecodeWave(nullptr, 0, wave));
    EXPECT_FALSE(Decode({}, wave));
}
