#include "ui/shell/SoundPlayer.h"

#include <mmsystem.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "ui/system/SystemLibrary.h"
#include "ui/framework/UtilityWindow.h"

namespace ui {

namespace {

constexpr UINT QuietMessage = WM_APP + 1;
// The most a wave file may hold; the whole of it is read before it plays.
constexpr DWORD LargestWave = 256u << 20;
// How long a first sound may take to reach the output before the caller goes on regardless.
constexpr auto LongestStart = std::chrono::seconds(2);
// How long the player waits for the output to take the first samples.
constexpr DWORD HeardWithinMs = 1000;

// The sound library's functions, looked up at the first sound.
struct WaveOut {
    decltype(::waveOutOpen)* Open = SystemFunction<decltype(::waveOutOpen)>("winmm.dll", "waveOutOpen");
    decltype(::waveOutPrepareHeader)* Prepare =
        SystemFunction<decltype(::waveOutPrepareHeader)>("winmm.dll", "waveOutPrepareHeader");
    decltype(::waveOutWrite)* Write = SystemFunction<decltype(::waveOutWrite)>("winmm.dll", "waveOutWrite");
    decltype(::waveOutGetPosition)* Position =
        SystemFunction<decltype(::waveOutGetPosition)>("winmm.dll", "waveOutGetPosition");
    decltype(::waveOutReset)* Reset = SystemFunction<decltype(::waveOutReset)>("winmm.dll", "waveOutReset");
    decltype(::waveOutUnprepareHeader)* Unprepare =
        SystemFunction<decltype(::waveOutUnprepareHeader)>("winmm.dll", "waveOutUnprepareHeader");
    decltype(::waveOutClose)* Close = SystemFunction<decltype(::waveOutClose)>("winmm.dll", "waveOutClose");

    bool Complete() const { return Open && Prepare && Write && Position && Reset && Unprepare && Close; }
};

const WaveOut& Functions()
{
    static const WaveOut functions;
    return functions;
}

std::uint32_t Read32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24); }

} // namespace

TSoundPlayer::TSoundPlayer() = default;

TSoundPlayer::~TSoundPlayer()
{
    if (!worker_.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    Stop();
    changed_.notify_all();
    worker_.join();
    CloseHandle(wake_);
}

std::shared_ptr<const TSoundPlayer::Wave> TSoundPlayer::ReadWave(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    std::vector<BYTE> bytes;
    LARGE_INTEGER size{};
    DWORD got = 0;
    const bool read = GetFileSizeEx(file, &size) && size.QuadPart >= 12 && size.QuadPart <= LargestWave &&
                      (bytes.resize(static_cast<std::size_t>(size.QuadPart)), true) &&
                      ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
                      got == bytes.size();
    CloseHandle(file);
    if (!read || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return nullptr;
    // The chunks in any order, each padded to an even length; a chunk cut short by the end of
    // the file holds what is there.
    auto wave = std::make_shared<Wave>();
    bool format = false, samples = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const BYTE* chunk = bytes.data() + at;
        const std::size_t length = std::min<std::size_t>(Read32(chunk + 4), bytes.size() - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !format && length >= 16) {
            wave->Format.assign(chunk + 8, chunk + 8 + length);
            // A plain PCM format may end before cbSize: none follows.
            if (wave->Format.size() < sizeof(WAVEFORMATEX))
                wave->Format.resize(sizeof(WAVEFORMATEX), 0);
            auto* header = reinterpret_cast<WAVEFORMATEX*>(wave->Format.data());
            if (header->wFormatTag == WAVE_FORMAT_PCM)
                header->cbSize = 0;
            else if (sizeof(WAVEFORMATEX) + header->cbSize > wave->Format.size())
                return nullptr;
            format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !samples) {
            wave->Samples.assign(chunk + 8, chunk + 8 + length);
            samples = true;
        }
        at += 8 + length + (length & 1);
    }
    if (!format || !samples)
        return nullptr;
    return wave;
}

bool TSoundPlayer::Play(const std::string& path)
{
    const WaveOut& out = Functions();
    if (!out.Complete())
        return false;
    std::shared_ptr<const Wave> wave = ReadWave(path);
    // Whether the output takes the format is known at once; a sound that waits behind another
    // is judged by it alone.
    if (!wave || out.Open(nullptr, WAVE_MAPPER, reinterpret_cast<const WAVEFORMATEX*>(wave->Format.data()), 0, 0,
                          WAVE_FORMAT_QUERY) != MMSYSERR_NOERROR)
        return false;
    if (!window_) {
        window_ = std::make_unique<UtilityWindow>([this](UINT msg, WPARAM, LPARAM, LRESULT&) {
            if (msg != QuietMessage)
                return false;
            if (!Playing() && OnQuiet)
                OnQuiet();
            return true;
        });
        wake_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        worker_ = std::thread([this] { Run(); });
    }
    auto result = std::make_shared<Outcome>(Outcome::Waiting);
    std::unique_lock<std::mutex> lock(mutex_);
    const bool idle = queued_ == finished_;
    jobs_.push_back({std::move(wave), result, ++queued_});
    changed_.notify_all();
    if (!idle)
        return true;
    changed_.wait_for(lock, LongestStart, [&] { return *result != Outcome::Waiting; });
    return *result != Outcome::Failed;
}

void TSoundPlayer::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ += static_cast<unsigned>(jobs_.size());
        jobs_.clear();
        stoppedUpTo_ = queued_;
    }
    if (wake_)
        SetEvent(wake_);
}

bool TSoundPlayer::Playing() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return queued_ != finished_;
}

void TSoundPlayer::Report(const Job& job, Outcome outcome)
{
    std::lock_guard<std::mutex> lock(mutex_);
    *job.Result = outcome;
    changed_.notify_all();
}

void TSoundPlayer::Run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return quit_ || !jobs_.empty(); });
        if (quit_)
            return;
        const Job job = jobs_.front();
        jobs_.pop_front();
        lock.unlock();
        PlayOne(job);
        lock.lock();
        ++finished_;
        if (jobs_.empty())
            PostMessageA(window_->Handle(), QuietMessage, 0, 0);
    }
}

void TSoundPlayer::PlayOne(const Job& job)
{
    const WaveOut& out = Functions();
    HANDLE done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HWAVEOUT device = nullptr;
    if (!done || out.Open(&device, WAVE_MAPPER, reinterpret_cast<const WAVEFORMATEX*>(job.Sound->Format.data()),
                          reinterpret_cast<DWORD_PTR>(done), 0, CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        if (done)
            CloseHandle(done);
        Report(job, Outcome::Failed);
        return;
    }
    WAVEHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(const_cast<BYTE*>(job.Sound->Samples.data()));
    header.dwBufferLength = static_cast<DWORD>(job.Sound->Samples.size());
    const bool written = out.Prepare(device, &header, sizeof header) == MMSYSERR_NOERROR &&
                         out.Write(device, &header, sizeof header) == MMSYSERR_NOERROR;
    if (written) {
        // Heard once the output has taken samples.
        const DWORD since = GetTickCount();
        while (!(header.dwFlags & WHDR_DONE) && !Stopped(job) && GetTickCount() - since < HeardWithinMs) {
            MMTIME position{};
            position.wType = TIME_BYTES;
            if (out.Position(device, &position, sizeof position) == MMSYSERR_NOERROR && position.u.cb > 0)
                break;
            Sleep(5);
        }
        Report(job, Outcome::Heard);
        while (!(header.dwFlags & WHDR_DONE)) {
            const HANDLE events[] = {done, wake_};
            WaitForMultipleObjects(2, events, FALSE, 1000);
            if (Stopped(job)) {
                out.Reset(device);
                break;
            }
        }
    } else {
        Report(job, Outcome::Failed);
    }
    out.Reset(device);
    out.Unprepare(device, &header, sizeof header);
    out.Close(device);
    CloseHandle(done);
}

} // namespace ui
