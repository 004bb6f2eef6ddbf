// Sounds made in code: a mono float track to which notes of a few synthesised
// voices, drum hits and filtered noise are added, written as 16-bit PCM WAV.
// Every note and noise burst starts and ends at zero, so nothing clicks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int SampleRate = 22050; // Hz, mono

enum class Voice { Pluck, Pad, Bass, Bell, Lead, Brass, Organ };
enum class Drum { Kick, Snare, Hat, Tom, Crash };

// Frequency of a MIDI note number (69 = A 440 Hz).
float NoteFrequency(int midiNote);

struct SoundTrack {
    std::vector<float> Samples;

    explicit SoundTrack(float seconds);
    float Seconds() const;
    void AddNote(float start, float duration, float frequency, float amplitude, Voice voice);
    void AddDrum(float start, float amplitude, Drum drum, std::uint32_t seed);
    // Noise through a low-pass filter whose cutoff glides from `fromHz` to `toHz`,
    // under an envelope that rises in `attack` seconds and falls with `decay` per second.
    void AddNoise(float start, float duration, float amplitude, float fromHz, float toHz, float attack, float decay,
                  std::uint32_t seed);
    // A tone gliding from one frequency to another, with a few harmonics.
    void AddGlide(float start, float duration, float fromHz, float toHz, float amplitude, int harmonics, float attack,
                  float decay);
    // Scales the track so its loudest sample has this magnitude.
    void Normalize(float peak);
    // Ramps the first and last `seconds` from and to silence.
    void FadeEnds(float seconds);
};

void WriteWav(const std::string& path, const SoundTrack& track);
