// The framework's process-wide objects as a program finds them at its start, for
// tests that touch them, so that a test program passes whole and in any order:
// what one test loads, sets or leaves running is not there for the next.
//
//   GpuSession gpu;          // resets what lives on the GPU (the caches, the shaders)
//   FreshFramework fresh;    // first in a test or fixture: resets all of it, also
//                            // the audio manager and the layers' test seams
#pragma once

// Empties the model and texture caches (so nothing made on a device outlives it)
// and releases the shader manager, putting the shared camera and light blocks
// and every shader's blocks and settings back to their defaults.
void ResetGpuSingletons();

// ResetGpuSingletons, and also: the audio manager released with a default
// listener, the audio layer's seams off (a device again, no manual rendering,
// engines that start), no GPU step set to fail, and the random generator as a
// program starts, with no values fed.
void ResetFramework();

// Resets the framework when made and again when it goes.
class FreshFramework {
public:
    FreshFramework() { ResetFramework(); }
    ~FreshFramework() { ResetFramework(); }
    FreshFramework(const FreshFramework&) = delete;
    FreshFramework& operator=(const FreshFramework&) = delete;
};
