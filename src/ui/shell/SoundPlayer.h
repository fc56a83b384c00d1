// Wave files played on a thread of their own, so that the window that asks for a sound goes on
// answering while it plays: one sound at a time, a later one after the one playing.
#pragma once
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ui {

class UtilityWindow;

class TSoundPlayer {
public:
    TSoundPlayer();
    ~TSoundPlayer();
    TSoundPlayer(const TSoundPlayer&) = delete;
    TSoundPlayer& operator=(const TSoundPlayer&) = delete;

    // Plays a wave file; false when it cannot be played (not there, not a wave file, or one the
    // sound output cannot take, or no output at all). With nothing playing it returns once the
    // output has the sound, so what the caller shows next comes after the sound began; behind
    // another sound it returns at once and the sound follows when the other ends.
    bool Play(const std::string& path);
    // Stops the sound playing and drops those waiting, without waiting for the output.
    void Stop();
    // Whether a sound plays or waits.
    bool Playing() const;
    // On the thread that made the player: the last sound has ended or was stopped.
    std::function<void()> OnQuiet;

private:
    struct Wave {
        std::vector<BYTE> Format; // a WAVEFORMATEX and what its cbSize says follows
        std::vector<BYTE> Samples;
    };
    enum class Outcome { Waiting, Heard, Failed };
    struct Job {
        std::shared_ptr<const Wave> Sound;
        std::shared_ptr<Outcome> Result;
        unsigned Serial = 0;
    };
    static std::shared_ptr<const Wave> ReadWave(const std::string& path);
    void Run();
    void PlayOne(const Job& job);
    void Report(const Job& job, Outcome outcome);
    bool Stopped(const Job& job) const { return job.Serial <= stoppedUpTo_.load(); }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    unsigned queued_ = 0;   // jobs ever queued; the last one's serial
    unsigned finished_ = 0; // jobs played to their end, stopped or dropped
    std::atomic<unsigned> stoppedUpTo_{0};
    bool quit_ = false;
    HANDLE wake_ = nullptr; // set by Stop: the sound playing looks whether it is to stop
    std::unique_ptr<UtilityWindow> window_;
    std::thread worker_;
};

} // namespace ui
