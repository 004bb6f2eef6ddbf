/*
 * Synthesises notes, drum hits and noise into a mono buffer of floats and saves it as a WAV file.
 * A track's length is set when it is built; AddNote, AddNoise and AddGlide then mix into Samples
 * by addition, so sounds can overlap. AddDrum builds its hits from the last two. Sums may pass 1,
 * so Normalize belongs after the last addition, and WriteWav clips whatever is still out of range.
 */
#include "tools/make_assets/AssetSound.h"

#include "tools/make_assets/AssetFiles.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float TwoPi = 2.0f * Pi;
constexpr float Dt = 1.0f / static_cast<float>(SampleRate);

// The same noise for the same seed on every run.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    float Next()
    {
        // Relies on unsigned wrap-around. The lowest bits of such a sequence repeat soon, so the
        // next line drops eight and keeps 24, which a float holds exactly; results run from -1 to
        // just below 1.
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// A sine from a table, for the many partials of long musics.
float FastSin(float phase)
{
    constexpr int TableSize = 4096;
    static const std::vector<float> table = [] {
        // The extra entry closes the cycle, so index + 1 stays inside the table when index is
        // 4095.
        std::vector<float> t(TableSize + 1);
        for (int i = 0; i <= TableSize; ++i)
            t[i] = std::sin(TwoPi * static_cast<float>(i) / TableSize);
        return t;
    }();
    float x = phase / TwoPi;
    // Keeps the fraction of a turn: 2.25 turns become 0.25, which is position 1024, the sine's
    // peak.
    x -= std::floor(x);
    const float position = x * TableSize;
    const int index = static_cast<int>(position);
    const float fraction = position - static_cast<float>(index);
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

// Attack, hold and release as a gain from 0 to 1 and back.
float Envelope(float t, float duration, float attack, float release)
{
    if (t < 0.0f || t > duration)
        return 0.0f;
    float g = 1.0f;
    if (t < attack)
        g = t / attack;
    // The smaller ramp wins when a note is shorter than attack plus release. A Pad of 0.4 s at t =
    // 0.2 has 0.57 from the attack and 0.44 from the release, so it gets 0.44 and never reaches 1.
    if (t > duration - release)
        g = std::min(g, (duration - t) / release);
    return std::max(0.0f, g);
}

struct Partial {
    // Ratio multiplies the note's frequency. Decay is the rate in exp(-Decay * t): 0 sustains, 3
    // leaves about 5% after a second.
    float Ratio, Amplitude, Decay; // decay per second
};

struct VoiceShape {
    std::vector<Partial> Partials;
    float Attack, Release, Vibrato; // seconds, seconds, depth as a frequency ratio
    float Detune;                   // a second copy this much sharper, or 0
};

// Pad and Organ have no decay and hold until their release. In the other voices higher partials
// die faster, so a held note grows duller.
VoiceShape ShapeOf(Voice voice)
{
    switch (voice) {
    case Voice::Pluck:
        return {{{1, 1, 3}, {2, 0.5f, 5}, {3, 0.3f, 7}, {4, 0.15f, 9}, {5, 0.08f, 11}}, 0.004f, 0.05f, 0, 0};
    case Voice::Pad:
        return {{{1, 1, 0}, {2, 0.35f, 0}, {3, 0.12f, 0}, {4, 0.05f, 0}}, 0.35f, 0.45f, 0.002f, 0.004f};
    case Voice::Bass:
        return {{{1, 1, 1.5f}, {2, 0.45f, 2.5f}, {3, 0.15f, 4}}, 0.01f, 0.06f, 0, 0};
    case Voice::Bell:
        return {{{1, 1, 1.8f}, {2.76f, 0.45f, 3.5f}, {5.4f, 0.2f, 6}, {8.93f, 0.08f, 9}}, 0.002f, 0.1f, 0, 0};
    case Voice::Lead:
        return {{{1, 1, 0.3f}, {2, 0.4f, 0.5f}, {3, 0.25f, 0.8f}, {4, 0.1f, 1}, {5, 0.08f, 1.2f}},
                0.02f, 0.08f, 0.004f, 0};
    case Voice::Brass:
        return {{{1, 1, 0.2f}, {2, 0.7f, 0.3f}, {3, 0.5f, 0.5f}, {4, 0.3f, 0.7f}, {5, 0.2f, 0.9f}, {6, 0.1f, 1}},
                0.05f, 0.1f, 0.003f, 0.002f};
    case Voice::Organ:
        return {{{0.5f, 0.5f, 0}, {1, 1, 0}, {2, 0.5f, 0}, {4, 0.2f, 0}}, 0.03f, 0.12f, 0, 0};
    }
    return {};
}

} // namespace

// Twelve notes double the frequency: 81 gives 880 Hz, 57 gives 220 Hz.
float NoteFrequency(int midiNote) { return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f); }

SoundTrack::SoundTrack(float seconds) : Samples(static_cast<std::size_t>(seconds * SampleRate), 0.0f) {}

float SoundTrack::Seconds() const { return static_cast<float>(Samples.size()) / SampleRate; }

void SoundTrack::AddNote(float start, float duration, float frequency, float amplitude, Voice voice)
{
    const VoiceShape shape = ShapeOf(voice);
    // A negative start moves the whole note to the track's beginning; it does not cut off the part
    // before 0.
    const std::size_t first = static_cast<std::size_t>(std::max(0.0f, start) * SampleRate);
    const std::size_t count = static_cast<std::size_t>(duration * SampleRate);
    // Dividing by this sum (2.03 for Pluck) keeps the note within `amplitude` even if its partials
    // all peak together.
    float norm = 0.0f;
    for (const Partial& p : shape.Partials)
        norm += p.Amplitude;
    // Each partial (and its detuned twin) keeps its own phase and decay, stepped per sample.
    struct Oscillator {
        float Step, Phase, Amplitude, Gain, Fall;
    };
    std::vector<Oscillator> oscillators;
    for (const Partial& p : shape.Partials) {
        for (float detune : {0.0f, shape.Detune}) {
            const float f = frequency * p.Ratio * (1.0f + detune);
            // Tones above half the sample rate, 11025 Hz, would fold back as false lower ones.
            // Stopping at 9922.5 Hz leaves room for vibrato; a Bell at 1200 Hz loses its 8.93
            // partial, at 10716 Hz.
            if (f > SampleRate * 0.45f)
                continue;
            // Twins take half the partial's amplitude each. A Pad at 250 Hz also sounds 251 Hz,
            // and the pair swells once a second.
            const float weight = shape.Detune > 0.0f ? 0.5f : 1.0f;
            oscillators.push_back({TwoPi * f * Dt, 0.0f, p.Amplitude * weight, 1.0f, std::exp(-p.Decay * Dt)});
            if (shape.Detune <= 0.0f)
                break;
        }
    }
    for (std::size_t i = 0; i < count && first + i < Samples.size(); ++i) {
        const float t = static_cast<float>(i) * Dt;
        const float gain = Envelope(t, duration, shape.Attack, shape.Release) * amplitude / norm;
        // A 5 Hz vibrato that reaches full depth after half a second. It scales the phase step,
        // not the phase, so the pitch bends without jumps.
        const float wobble = 1.0f + shape.Vibrato * FastSin(TwoPi * 5.0f * t) * std::min(1.0f, t * 2.0f);
        float s = 0.0f;
        for (Oscillator& o : oscillators) {
            s += o.Amplitude * o.Gain * FastSin(o.Phase);
            o.Phase += o.Step * wobble;
            // One subtraction is enough, as the frequency limit keeps each step under half a turn.
            // An unwrapped phase would lose precision over a long note.
            if (o.Phase > TwoPi)
                o.Phase -= TwoPi;
            // The running product follows exp(-Decay * t) without an exp call per sample.
            o.Gain *= o.Fall;
        }
        Samples[first + i] += s * gain;
    }
}

void SoundTrack::AddDrum(float start, float amplitude, Drum drum, std::uint32_t seed)
{
    // The seed has no effect on Tom, which contains no noise.
    switch (drum) {
    case Drum::Kick:
        AddGlide(start, 0.35f, 130.0f, 42.0f, amplitude, 1, 0.002f, 9.0f);
        AddNoise(start, 0.03f, amplitude * 0.3f, 3000.0f, 800.0f, 0.001f, 60.0f, seed);
        break;
    case Drum::Snare:
        AddNoise(start, 0.22f, amplitude * 0.8f, 6000.0f, 3000.0f, 0.001f, 16.0f, seed);
        AddGlide(start, 0.12f, 220.0f, 170.0f, amplitude * 0.4f, 2, 0.001f, 25.0f);
        break;
    case Drum::Hat:
        AddNoise(start, 0.06f, amplitude * 0.35f, 9000.0f, 9000.0f, 0.001f, 55.0f, seed);
        break;
    case Drum::Tom:
        AddGlide(start, 0.4f, 160.0f, 90.0f, amplitude, 2, 0.002f, 7.0f);
        break;
    case Drum::Crash:
        AddNoise(start, 1.6f, amplitude * 0.5f, 8000.0f, 4000.0f, 0.002f, 2.5f, seed);
        break;
    }
}

void SoundTrack::AddNoise(float start, float duration, float amplitude, float fromHz, float toHz, float attack,
                          float decay, std::uint32_t seed)
{
    Noise noise(seed);
    const std::size_t first = static_cast<std::size_t>(std::max(0.0f, start) * SampleRate);
    const std::size_t count = static_cast<std::size_t>(duration * SampleRate);
    float low = 0.0f, lower = 0.0f;
    // Decay alone does not reach zero: the Kick's 0.03 s click would stop at about 17%. Its
    // release is 0.015 s, half its length.
    const float release = std::min(0.02f, duration / 2.0f);
    for (std::size_t i = 0; i < count && first + i < Samples.size(); ++i) {
        const float t = static_cast<float>(i) * Dt;
        const float cutoff = fromHz + (toHz - fromHz) * (t / duration);
        // Two one-pole low-passes in a row.
        const float k = 1.0f - std::exp(-TwoPi * cutoff * Dt);
        // For a positive cutoff k lies between 0 and 1 (about 0.57 at 3000 Hz), so both filters
        // stay within the noise's range.
        low += k * (noise.Next() - low);
        lower += k * (low - lower);
        const float gain = Envelope(t, duration, attack, release) * std::exp(-decay * t) * amplitude;
        Samples[first + i] += lower * gain * 2.0f;
    }
}

void SoundTrack::AddGlide(float start, float duration, float fromHz, float toHz, float amplitude, int harmonics,
                          float attack, float decay)
{
    const std::size_t first = static_cast<std::size_t>(std::max(0.0f, start) * SampleRate);
    const std::size_t count = static_cast<std::size_t>(duration * SampleRate);
    float phase = 0.0f;
    const float release = std::min(0.03f, duration / 2.0f);
    for (std::size_t i = 0; i < count && first + i < Samples.size(); ++i) {
        const float t = static_cast<float>(i) * Dt;
        // Exponential glide: equal pitch steps in equal times.
        const float f = fromHz * std::pow(toHz / fromHz, t / duration);
        // Adding up steps keeps the wave continuous while f moves; TwoPi * f * t would apply the
        // current f to all the time already passed.
        phase += TwoPi * f * Dt;
        float s = 0.0f;
        for (int h = 1; h <= harmonics; ++h)
            s += std::sin(phase * static_cast<float>(h)) / static_cast<float>(h);
        const float gain = Envelope(t, duration, attack, release) * std::exp(-decay * t) * amplitude;
        Samples[first + i] += s * gain;
    }
}

void SoundTrack::Normalize(float peak)
{
    float loudest = 0.0f;
    for (float s : Samples)
        loudest = std::max(loudest, std::fabs(s));
    // A silent or empty track has no peak to divide by.
    if (loudest <= 0.0f)
        return;
    for (float& s : Samples)
        s *= peak / loudest;
}

void SoundTrack::FadeEnds(float seconds)
{
    // At most half the track each, so the two ramps never overlap.
    const std::size_t n = std::min(Samples.size() / 2, static_cast<std::size_t>(seconds * SampleRate));
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        Samples[i] *= g;
        Samples[Samples.size() - 1 - i] *= g;
    }
}

void WriteWav(const std::string& path, const SoundTrack& track)
{
    constexpr std::size_t HeaderBytes = 44;
    std::vector<unsigned char> out;
    out.reserve(HeaderBytes + track.Samples.size() * 2);
    // Bytes go out lowest first, as WAV requires, whatever the host's byte order.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<unsigned char>(v));
        out.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>(t[i]));
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(track.Samples.size() * 2);
    constexpr std::uint16_t Pcm = 1, Mono = 1, BitsPerSample = 16, FormatBytes = 16;
    tag("RIFF");
    // Counts everything after this field: the 44 header bytes less the first 8, plus the samples.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(FormatBytes);
    u16(Pcm);
    u16(Mono);
    u32(SampleRate);
    u32(SampleRate * 2);
    u16(2);
    u16(BitsPerSample);
    tag("data");
    u32(dataBytes);
    for (float s : track.Samples) {
        // Clamping comes first because a larger value would wrap to the opposite sign in 16 bits.
        const long v = std::lround(std::max(-1.0f, std::min(1.0f, s)) * 32767.0f);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    WriteFile(path, out);
}
