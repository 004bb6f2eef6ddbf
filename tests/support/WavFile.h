// WAV files written by tests: the exact bytes of a sound of a chosen format, and a
// place on disk to put them, so a test knows every sample it later hears.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wavfile {

inline constexpr std::uint16_t kPcm = 0x0001;
inline constexpr std::uint16_t kFloat = 0x0003;

struct Format
{
    std::uint16_t tag = kPcm; // kPcm or kFloat
    int channels = 1;
    int sampleRate = 48000;
    int bitsPerSample = 16;
    bool extensible = false; // written as WAVE_FORMAT_EXTENSIBLE with the tag as sub-format
};

// A WAV file holding `samples` (interleaved, -1 to 1) in `format`.
std::vector<std::uint8_t> Encode(const Format& format, const std::vector<float>& samples);

// `frames` frames of a sine of `hz` with peak `amplitude`; a second channel is the
// first one inverted.
std::vector<float> Sine(double hz, int sampleRate, int frames, float amplitude, int channels = 1);

// Writes `bytes` to a file called after `name` in the tests' scratch folder, apart
// from the files of other test processes, and returns its path.
std::string WriteScratch(const std::string& name, const std::vector<std::uint8_t>& bytes);

// The valid WAVs of every format the game reads, kept as the WAV fuzzer's seeds:
// a 440 Hz sine at 8000 Hz with peak 0.5 (second channel inverted).
std::string CorpusPath(const std::string& name);
std::vector<std::uint8_t> ReadFile(const std::string& path);

// How loud each channel of a mix is: the RMS of stereo interleaved samples,
// leaving out the first `skipFrames` (the mixer ramps a new voice in).
struct Level
{
    double left = 0.0;
    double right = 0.0;
    double Both() const;
};
Level Measure(const std::vector<float>& stereo, std::size_t skipFrames = 480);

} // namespace wavfile
