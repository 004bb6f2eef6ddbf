// The game's musics and sound effects. A music is a chord progression played
// by a pad and a bass, a melody made from the chords by a fixed recipe (a hash
// of the bar and beat picks its steps, so every run writes the same notes) and
// a drum pattern; it starts from silence and ends in silence, so the game's
// restart of a looped music does not click.
#include "tools/make_assets/AssetSound.h"
#include "tools/make_assets/AssetImage.h" // Hash01
#include "tools/make_assets/MakeAssets.h"

#include <cmath>
#include <future>
#include <string>
#include <vector>

namespace {

constexpr float EdgeFadeSeconds = 0.02f;
constexpr float MusicPeak = 0.8f;
constexpr float EffectPeak = 0.9f;

// Scale steps from the key's root, major and natural minor.
const std::vector<int> MajorScale = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> MinorScale = {0, 2, 3, 5, 7, 8, 10};

struct Song {
    float Seconds;
    float Bpm;
    int Root;                      // MIDI note of the key
    const std::vector<int>* Scale; // MajorScale or MinorScale
    std::vector<int> Chords;       // scale degrees (0-based), one per bar, repeated
    Voice Melody, Harmony;
    float MelodyDensity;     // share of eighth notes that sound
    int DrumStyle;           // 0 none, 1 gentle, 2 march, 3 driving
    bool Arpeggio;           // plucked chord tones on eighths
    float EndingSeconds;     // held final chord and its decay
    std::uint32_t Seed;
};

int ScaleNote(const Song& song, int degree)
{
    const int size = static_cast<int>(song.Scale->size());
    const int octave = degree >= 0 ? degree / size : -((-degree + size - 1) / size);
    const int step = degree - octave * size;
    return song.Root + 12 * octave + (*song.Scale)[static_cast<std::size_t>(step)];
}

void AddDrums(SoundTrack& track, const Song& song, float barStart, float beat, int bar)
{
    const std::uint32_t seed = song.Seed + static_cast<std::uint32_t>(bar) * 17u;
    for (int b = 0; b < 4; ++b) {
        const float t = barStart + beat * static_cast<float>(b);
        switch (song.DrumStyle) {
        case 1:
            if (b == 0)
                track.AddDrum(t, 0.35f, Drum::Kick, seed + b);
            track.AddDrum(t + beat * 0.5f, 0.12f, Drum::Hat, seed + 10 + b);
            break;
        case 2:
            track.AddDrum(t, b % 2 == 0 ? 0.45f : 0.25f, b % 2 == 0 ? Drum::Kick : Drum::Snare, seed + b);
            if (b == 3)
                track.AddDrum(t + beat * 0.5f, 0.2f, Drum::Snare, seed + 20);
            break;
        case 3:
            track.AddDrum(t, 0.5f, Drum::Kick, seed + b);
            track.AddDrum(t + beat * 0.5f, 0.5f, Drum::Kick, seed + 30 + b);
            if (b % 2 == 1)
                track.AddDrum(t, 0.4f, Drum::Snare, seed + 40 + b);
            track.AddDrum(t + beat * 0.25f, 0.12f, Drum::Hat, seed + 50 + b);
            track.AddDrum(t + beat * 0.75f, 0.12f, Drum::Hat, seed + 60 + b);
            break;
        default:
            break;
        }
    }
    if (song.DrumStyle == 3 && bar % 8 == 0)
        track.AddDrum(barStart, 0.4f, Drum::Crash, seed + 70);
}

SoundTrack Compose(const Song& song)
{
    SoundTrack track(song.Seconds);
    const float beat = 60.0f / song.Bpm;
    const float barLength = beat * 4.0f;
    const int bars = static_cast<int>((song.Seconds - song.EndingSeconds) / barLength);
    // The melody of an 8-bar phrase, sung again with its last two bars varied.
    constexpr int PhraseBars = 8;
    int degree = 7;
    for (int bar = 0; bar < bars; ++bar) {
        const float start = static_cast<float>(bar) * barLength;
        const int chord = song.Chords[static_cast<std::size_t>(bar) % song.Chords.size()];
        const int chordNotes[3] = {ScaleNote(song, chord), ScaleNote(song, chord + 2), ScaleNote(song, chord + 4)};
        for (int note : chordNotes)
            track.AddNote(start, barLength, NoteFrequency(note), 0.10f, song.Harmony);
        track.AddNote(start, beat * 2.0f, NoteFrequency(chordNotes[0] - 24), 0.28f, Voice::Bass);
        track.AddNote(start + beat * 2.0f, beat * 2.0f, NoteFrequency(chordNotes[song.Bpm > 110 ? 0 : 2] - 24), 0.24f,
                      Voice::Bass);
        if (song.Arpeggio) {
            for (int e = 0; e < 8; ++e) {
                const int note = chordNotes[(e * 2 + (e / 4)) % 3] + (e % 4 == 3 ? 12 : 0);
                track.AddNote(start + beat * 0.5f * e, beat * 0.5f, NoteFrequency(note), 0.08f, Voice::Pluck);
            }
        }
        AddDrums(track, song, start, beat, bar);

        const int phraseBar = bar % PhraseBars;
        const std::uint32_t variation = (bar / PhraseBars) % 2 == 1 && phraseBar >= 6 ? 7u : 0u;
        for (int e = 0; e < 8;) {
            const float roll = Hash01(static_cast<std::uint32_t>(phraseBar), static_cast<std::uint32_t>(e),
                                      song.Seed + variation);
            const float pick = Hash01(static_cast<std::uint32_t>(phraseBar) + 40u, static_cast<std::uint32_t>(e),
                                      song.Seed + variation);
            int length = pick < 0.3f ? 2 : (pick > 0.85f ? 4 : 1);
            if (e + length > 8)
                length = 8 - e;
            if (e == 0 || roll < song.MelodyDensity) {
                // Strong beats take a chord tone, the others step from the last note.
                if (e % 4 == 0) {
                    const int target = chord + 2 * static_cast<int>(pick * 3.0f);
                    degree = target + (degree - target > 3 ? 7 : 0);
                } else {
                    degree += static_cast<int>(roll * 5.0f) - 2;
                }
                degree = std::max(3, std::min(12, degree));
                // Phrases end on the key's root.
                const bool cadence = phraseBar == PhraseBars - 1 && e >= 4;
                const int note = ScaleNote(song, cadence ? 7 : degree) + 12;
                track.AddNote(start + beat * 0.5f * e, beat * 0.5f * length * 0.95f, NoteFrequency(note), 0.22f,
                              song.Melody);
            }
            e += length;
        }
    }
    // The closing chord rings out, then the track fades to silence.
    const float end = static_cast<float>(bars) * barLength;
    const int home[3] = {ScaleNote(song, 0), ScaleNote(song, 2), ScaleNote(song, 4)};
    for (int note : home)
        track.AddNote(end, song.EndingSeconds * 0.9f, NoteFrequency(note), 0.13f, song.Harmony);
    track.AddNote(end, song.EndingSeconds * 0.9f, NoteFrequency(home[0] + 12), 0.2f, song.Melody);
    track.AddNote(end, song.EndingSeconds * 0.7f, NoteFrequency(home[0] - 24), 0.3f, Voice::Bass);
    track.Normalize(MusicPeak);
    track.FadeEnds(EdgeFadeSeconds);
    return track;
}

void Finish(const std::string& path, SoundTrack track)
{
    track.Normalize(EffectPeak);
    track.FadeEnds(0.003f);
    WriteWav(path, track);
}

// Heavy steps a given number of times a second, for the looping walk and run sounds.
SoundTrack Steps(float seconds, float perSecond, float pitch, float weight, std::uint32_t seed)
{
    SoundTrack t(seconds);
    const int steps = static_cast<int>(seconds * perSecond);
    for (int i = 0; i < steps; ++i) {
        const float at = static_cast<float>(i) / perSecond + 0.01f;
        t.AddGlide(at, 0.18f, pitch * 1.6f, pitch, weight, 2, 0.003f, 18.0f);
        t.AddNoise(at, 0.12f, 0.5f, 1800.0f, 500.0f, 0.002f, 25.0f, seed + static_cast<std::uint32_t>(i));
    }
    return t;
}

// One layer of an effect: filtered noise gliding between cutoffs, a tone
// gliding between pitches, or a bell note; times in seconds, pitches in Hz.
struct Layer {
    enum { Noise, Glide, Chime } Kind;
    float Start, Duration, From, To, Amplitude, Attack, Decay;
    int Harmonics = 1;
};

struct EffectRecipe {
    const char* File;
    float Seconds;
    std::vector<Layer> Layers;
};

const std::vector<EffectRecipe>& Effects()
{
    static const std::vector<EffectRecipe> effects = {
        {"pressEnter.wav", 0.6f, {{Layer::Chime, 0, 0.5f, 880, 0, 0.6f, 0, 0}, {Layer::Chime, 0.08f, 0.5f, 1319, 0, 0.5f, 0, 0}}},
        {"playerJump.wav", 0.35f,
         {{Layer::Noise, 0, 0.3f, 800, 3000, 0.6f, 0.02f, 6}, {Layer::Glide, 0, 0.25f, 220, 440, 0.3f, 0.01f, 6, 2}}},
        {"playerLand.wav", 0.3f,
         {{Layer::Glide, 0, 0.25f, 140, 60, 0.8f, 0.002f, 12, 2}, {Layer::Noise, 0, 0.2f, 1500, 300, 0.6f, 0.002f, 18}}},
        {"playerAttack.wav", 0.35f, {{Layer::Noise, 0, 0.33f, 700, 5000, 1.0f, 0.08f, 4}}},
        {"playerAttackHit.wav", 0.4f,
         {{Layer::Noise, 0, 0.25f, 5000, 800, 1.0f, 0.001f, 14}, {Layer::Glide, 0, 0.3f, 900, 300, 0.4f, 0.001f, 10, 3}}},
        {"ropeCut.wav", 0.5f,
         {{Layer::Noise, 0, 0.08f, 7000, 4000, 1.0f, 0.001f, 30}, {Layer::Glide, 0.02f, 0.45f, 600, 120, 0.4f, 0.002f, 6, 3}}},
        {"slimeAttackHit.wav", 0.4f,
         {{Layer::Glide, 0, 0.3f, 300, 90, 0.7f, 0.002f, 9, 3}, {Layer::Noise, 0, 0.2f, 2500, 600, 0.6f, 0.002f, 15}}},
        {"slime.wav", 0.35f, {{Layer::Glide, 0, 0.3f, 180, 520, 0.7f, 0.01f, 7, 2}}},
        {"slimeDeath.wav", 0.8f,
         {{Layer::Glide, 0, 0.7f, 600, 80, 0.7f, 0.005f, 4, 3}, {Layer::Noise, 0, 0.5f, 2000, 300, 0.4f, 0.005f, 6}}},
        {"boarHit.wav", 0.7f,
         {{Layer::Glide, 0, 0.6f, 700, 400, 0.6f, 0.01f, 3, 5}, {Layer::Noise, 0, 0.5f, 3000, 1500, 0.3f, 0.01f, 4}}},
        {"boarAttackHit.wav", 0.6f,
         {{Layer::Glide, 0, 0.5f, 110, 40, 1.0f, 0.002f, 6, 3}, {Layer::Noise, 0, 0.4f, 4000, 500, 0.8f, 0.001f, 8}}},
        {"boarDeath.wav", 2.0f,
         {{Layer::Glide, 0, 1.6f, 650, 150, 0.6f, 0.02f, 1.2f, 5},
          {Layer::Glide, 1.2f, 0.7f, 80, 40, 0.8f, 0.005f, 4, 2},
          {Layer::Noise, 1.2f, 0.7f, 1500, 200, 0.6f, 0.005f, 5}}},
        // Four scrapes a second, each rising and falling, so the loop has no seam.
        {"boxMove.wav", 1.0f,
         {{Layer::Noise, 0, 0.25f, 500, 900, 0.8f, 0.05f, 1}, {Layer::Noise, 0.25f, 0.25f, 500, 900, 0.8f, 0.05f, 1},
          {Layer::Noise, 0.5f, 0.25f, 500, 900, 0.8f, 0.05f, 1}, {Layer::Noise, 0.75f, 0.25f, 500, 900, 0.8f, 0.05f, 1}}},
        {"rockBreak.wav", 1.2f,
         {{Layer::Noise, 0, 1.1f, 3000, 300, 1.0f, 0.001f, 3}, {Layer::Glide, 0, 0.5f, 90, 40, 0.7f, 0.002f, 5, 2},
          {Layer::Noise, 0.1f, 0.1f, 2500, 1200, 0.5f, 0.001f, 20}, {Layer::Noise, 0.25f, 0.1f, 2500, 1200, 0.5f, 0.001f, 20},
          {Layer::Noise, 0.4f, 0.1f, 2500, 1200, 0.5f, 0.001f, 20}, {Layer::Noise, 0.6f, 0.1f, 2500, 1200, 0.4f, 0.001f, 20}}},
        {"down.wav", 1.5f,
         {{Layer::Glide, 0, 1.2f, 80, 30, 1.0f, 0.002f, 3, 3}, {Layer::Noise, 0, 1.0f, 1200, 150, 0.8f, 0.002f, 4}}},
    };
    return effects;
}

} // namespace

// Musics: the title and field musics last just under the code's restart
// periods (2,821 and 7,921 frames at 60 a second); the others play once.
void WriteSounds(const std::string& root)
{
    const std::string dir = root + "/Sound/";
    // Each music on its own thread: they are long and independent.
    struct Music {
        const char* File;
        Song Recipe;
    };
    const std::vector<Music> musics = {
        {"titleBGM.wav", {46.8f, 84.0f, 62, &MajorScale, {0, 4, 5, 3, 0, 3, 4, 4}, Voice::Bell, Voice::Pad, 0.45f, 1,
                          true, 4.0f, 11u}},
        {"fieldBGM.wav", {131.8f, 120.0f, 60, &MajorScale, {0, 5, 3, 4, 0, 5, 1, 4}, Voice::Lead, Voice::Organ, 0.6f,
                          2, true, 3.0f, 23u}},
        {"bossBGM.wav", {64.0f, 152.0f, 57, &MinorScale, {0, 0, 5, 6, 0, 0, 3, 4}, Voice::Brass, Voice::Organ, 0.75f, 3,
                         true, 3.0f, 37u}},
        {"gameOverBGM.wav", {62.0f, 60.0f, 57, &MinorScale, {0, 5, 3, 4, 0, 3, 5, 4}, Voice::Pad, Voice::Pad, 0.3f, 0,
                             false, 6.0f, 41u}},
        {"gameClearBGM.wav", {64.0f, 108.0f, 65, &MajorScale, {0, 3, 4, 0, 5, 3, 1, 4}, Voice::Brass, Voice::Pad,
                              0.55f, 2, true, 5.0f, 53u}},
    };
    std::vector<std::future<void>> writing;
    for (const Music& music : musics)
        writing.push_back(std::async(std::launch::async, [&dir, &music] { WriteWav(dir + music.File, Compose(music.Recipe)); }));

    for (const EffectRecipe& effect : Effects()) {
        SoundTrack track(effect.Seconds);
        std::uint32_t seed = 100u;
        for (const Layer& l : effect.Layers) {
            switch (l.Kind) {
            case Layer::Noise:
                track.AddNoise(l.Start, l.Duration, l.Amplitude, l.From, l.To, l.Attack, l.Decay, ++seed);
                break;
            case Layer::Glide:
                track.AddGlide(l.Start, l.Duration, l.From, l.To, l.Amplitude, l.Harmonics, l.Attack, l.Decay);
                break;
            case Layer::Chime:
                track.AddNote(l.Start, l.Duration, l.From, l.Amplitude, Voice::Bell);
                break;
            }
        }
        Finish(dir + effect.File, track);
    }
    // The loops are whole numbers of steps long, so they repeat seamlessly.
    Finish(dir + "playerWalk.wav", Steps(3.0f, 3.0f, 90.0f, 0.4f, 101u));
    Finish(dir + "boarWalk.wav", Steps(2.0f, 2.0f, 55.0f, 0.8f, 109u));
    Finish(dir + "boarRun.wav", Steps(2.0f, 6.0f, 60.0f, 0.9f, 110u));
    for (std::future<void>& w : writing)
        w.get();
}
