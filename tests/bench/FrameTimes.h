// Per-frame timing for the frame benchmarks: wall-clock and drawing-thread CPU
// milliseconds of each frame, and their quantiles. With LP_NUM_THREADS=0 the
// software renderer rasterises on the drawing thread, so its CPU time is the
// frame's whole work, whatever else the machine runs meanwhile.
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace bench {

struct FrameTimes {
    std::vector<double> Ms;
    std::vector<double> CpuMs;

    // Times one call of `frame`.
    template <class Frame>
    void Time(Frame&& frame)
    {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMs();
        frame();
        CpuMs.push_back(ThreadCpuMs() - cpuStart);
        Ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }

    static double Quantile(std::vector<double> sorted, double q)
    {
        std::sort(sorted.begin(), sorted.end());
        if (sorted.empty())
            return 0.0;
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())))];
    }

    static double ThreadCpuMs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    }
};

} // namespace bench
