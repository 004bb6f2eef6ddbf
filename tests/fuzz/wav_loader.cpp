// WAV reading on arbitrary bytes: whatever the file, the reader refuses it or
// decodes it, within its bounds, and a decoded sound is self-consistent.
#include "platform/audio/Audio.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DirectX::WaveData wave;
    if (!DirectX::DecodeWave(data, size, wave))
        return 0;
    const std::size_t samples = wave.frames * static_cast<std::size_t>(wave.channels);
    const bool consistent = wave.frames > 0 && (wave.channels == 1 || wave.channels == 2) && wave.sampleRate > 0 &&
                            wave.samples16.size() + wave.samplesFloat.size() == samples;
    if (!consistent)
        std::abort();
    return 0;
}
