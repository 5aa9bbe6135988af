#pragma once
// How often a long run shows its progress, the same for every program and kit. Each
// change of a progress bar is an event a screen reader queues and speaks in turn: a
// run that told every file buried a reader under minutes of stale counts. A few a
// second is all anyone can follow; the end is always shown.
#include <chrono>

namespace platform {

inline constexpr std::chrono::milliseconds kProgressInterval(250);

class ProgressPace {
public:
    using Clock = std::chrono::steady_clock;

    // True for the first progress and then at most once per interval; the caller shows
    // the last state by itself at the end.
    bool due(Clock::time_point now = Clock::now())
    {
        if (m_shown && now - m_last < kProgressInterval)
            return false;
        m_shown = true;
        m_last = now;
        return true;
    }
    void restart() { m_shown = false; }

private:
    bool m_shown = false;
    Clock::time_point m_last;
};

} // namespace platform
