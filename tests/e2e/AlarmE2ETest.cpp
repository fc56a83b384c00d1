// The alarm that is hard to miss, in the real Dinglets.exe with a short minute: the repeated
// sound heard through Wine's sound output until the alert is closed, snoozed or the countdown
// cancelled; the taskbar button's progress recorded inside the program by taskbar_probe.dll; and
// the notification-area picture of a paused countdown, read off the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Dinglets.h"

using namespace e2e;

namespace {

const char* const RepeatBox = "Repeat the sound until the alert is closed";
// The pause between two plays of a repeated sound.
const DWORD RepeatGapMs = 2000;

class AlarmE2E : public FirstRunTest {
protected:
    App Start(const char* tickMs, EnvChanges env = {}, const std::vector<std::string>& args = {})
    {
        env["DINGLETS_TICK_MS"] = tickMs;
        env["TEMP"] = scratch.Path();
        env["TMP"] = std::nullopt;
        return App::Start(Exe(), args, env);
    }
    // A second start with a switch, waited for.
    void Second(const std::vector<std::string>& args)
    {
        App second = Start("60000", {}, args);
        DWORD code = 999;
        EXPECT_TRUE(second.WaitExit(10000, &code));
        EXPECT_EQ(code, 0u) << args.front();
    }
    static HWND AlertWindow(const App& app)
    {
        for (HWND h : app.Windows(true))
            if (ClassName(h) == AlertClass)
                return h;
        return nullptr;
    }

    ScratchDir scratch{"alarm"};
};

// Counts the plays that reach Wine's sound output. Each play opens the output anew, which
// writes the file over: a play is a run of writes, and writes after a quiet spell longer than
// half the gap between two plays are the next play.
class PlayCounter {
public:
    explicit PlayCounter(const char* sink) : sink_(sink) {}
    int Plays()
    {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (GetFileAttributesExA(sink_, GetFileExInfoStandard, &data) && data.nFileSizeLow > 0) {
            const ULONGLONG stamp =
                (ULONGLONG{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
            if (stamp != stamp_) {
                const DWORD now = GetTickCount();
                if (plays_ == 0 || now - lastWriteSeen_ > RepeatGapMs / 2)
                    ++plays_;
                stamp_ = stamp;
                lastWriteSeen_ = now;
            }
        }
        return plays_;
    }
    // Goes on counting for ms.
    void Watch(DWORD ms)
    {
        WaitFor([&] {
            Plays();
            return false;
        }, ms);
    }

private:
    const char* sink_;
    ULONGLONG stamp_ = 0;
    DWORD lastWriteSeen_ = 0;
    int plays_ = 0;
};

TEST_F(AlarmE2E, ARepeatedSoundIsHeardUntilCloseSnoozeOrCancelAndOffItPlaysOnce)
{
    enum class End { Close, Snooze, Cancel, RepeatOff };
    struct Case {
        const char* what;
        End end;
    };
    const std::string wave = scratch / "gong.wav";
    WriteWave(wave, 300);
    for (const Case& c : {Case{"Close", End::Close}, Case{"Snooze", End::Snooze}, Case{"Cancel", End::Cancel},
                          Case{"the box unticked", End::RepeatOff}}) {
        SCOPED_TRACE(c.what);
        const SoundSink soundSink;
        ASSERT_TRUE(*soundSink.Path()) << "no sound sink: run it through ctest";
        PlayCounter sound(soundSink.Path());
        // Tea rings at minute 1; Later keeps the countdown running for Cancel. The snooze is long
        // enough not to bring the alarm back during the test.
        StoreSettings({{"Tea", "1", wave, "Tea time", false, true}, {"Later", "1000", "", "", false, true}},
                      {{"MinimizeOnTimerStart", "false"}, {"SnoozeMinutes", "60"}});
        App app = Start("700");
        DingletWindow w(WaitMainWindow(app));
        ASSERT_TRUE(w.Complete());
        const bool repeat = c.end != End::RepeatOff;
        w.SetOption(RepeatBox, repeat);
        if (repeat) {
            ASSERT_TRUE(WaitFor([] { return StoredHas("RepeatSound", "true"); })) << Stored();
        }
        Click(w.Start);
        ASSERT_TRUE(WaitFor([&] { return sound.Plays() >= 1; })) << "nothing reached the sound output";

        if (repeat) {
            EXPECT_TRUE(WaitFor([&] { return sound.Plays() >= 3; }, 6 * RepeatGapMs)) << sound.Plays() << " plays";
            EXPECT_EQ(AlertLines(app), std::vector<std::string>{"Tea time"});
            HWND alert = AlertWindow(app);
            ASSERT_NE(alert, nullptr);
            switch (c.end) {
            case End::Close: ASSERT_TRUE(ClickButton(alert, "&Close")); break;
            case End::Snooze: ASSERT_TRUE(ClickButton(alert, "&Snooze")); break;
            default: Click(w.Cancel); break;
            }
            // A play under way when the click came ends first.
            sound.Watch(RepeatGapMs / 2);
        }
        const int heard = sound.Plays();
        sound.Watch(2 * RepeatGapMs + 1000);
        EXPECT_EQ(sound.Plays(), heard) << "the sound went on";
        if (!repeat) {
            EXPECT_EQ(heard, 1) << "the repeat was off";
            EXPECT_FALSE(StoredHas("RepeatSound", "true")) << Stored();
        }
        if (c.end != End::Cancel)
            Click(w.Cancel);
        EXPECT_TRUE(QuitCleanly(app, w.Window));
    }
}

// What has reached the sound output so far, in bytes.
DWORD SinkBytes(const char* sink)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return GetFileAttributesExA(sink, GetFileExInfoStandard, &data) ? data.nFileSizeLow : 0;
}

TEST_F(AlarmE2E, WhileALongSoundRingsTheSwitchesAreAnsweredAndDismissStopsItAtOnce)
{
    const SoundSink soundSink;
    ASSERT_TRUE(*soundSink.Path()) << "no sound sink: run it through ctest";
    const char* const sink = soundSink.Path();
    const std::string wave = scratch / "long.wav";
    WriteWave(wave, 20000);
    StoreSettings({{"Tea", "1", wave, "Tea time", false, true}, {"Later", "1000", "", "", false, true}},
                  {{"MinimizeOnTimerStart", "false"}, {"RepeatSound", "true"}});
    App app = Start("700");
    DingletWindow w(WaitMainWindow(app));
    ASSERT_TRUE(w.Complete());
    Click(w.Start);
    // The sound begins, then the line is added: a line seen before any sound came first.
    bool lineFirst = false;
    ASSERT_TRUE(WaitFor([&] {
        const bool line = !AlertLines(app).empty();
        const bool heard = SinkBytes(sink) > 0;
        lineFirst = line && !heard;
        return line || heard;
    }, 40000)) << "neither sound nor line";
    EXPECT_FALSE(lineFirst) << "the line came before the sound";
    // Seconds into a sound of twenty, the program answers a second start.
    Second({"/status"});
    ASSERT_TRUE(WaitFor([&] { return AlertLines(app) == std::vector<std::string>{"Tea time"}; })) << "no alert line";
    const DWORD during = SinkBytes(sink);
    ASSERT_TRUE(WaitFor([&] { return SinkBytes(sink) > during; })) << "the sound is no longer playing";
    Second({"/dismiss"});
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(AlertWindow(app)); })) << "the alert window stays";
    // The output may still hold what it was given; then nothing more comes.
    Sleep(500);
    const DWORD stopped = SinkBytes(sink);
    Sleep(2 * RepeatGapMs);
    EXPECT_EQ(SinkBytes(sink), stopped) << "the sound went on after /dismiss";
    EXPECT_LT(stopped, 8000u * 15) << "the sound played on to its end";
    Click(w.Cancel);
    EXPECT_TRUE(QuitCleanly(app, w.Window));
}

TEST_F(AlarmE2E, TheTaskbarButtonShowsTheMinutesGoneThroughStartPauseResumeAndTheEnd)
{
    StoreSettings({{"Basic", "3", "", "", false, true}}, {{"MinimizeOnTimerStart", "false"}});
    const std::string record = scratch / "taskbar.txt";
    App app = Start("1500", {{"DL_TASKBAR_RECORD", record}});
    DingletWindow w(WaitMainWindow(app));
    ASSERT_TRUE(w.Complete());
    HWND button = nullptr;
    for (HWND h : app.Windows(false))
        if (ClassName(h) == ApplicationClass)
            button = h;
    ASSERT_NE(button, nullptr);

    // The probe stands in for the shell's taskbar list inside the program; then the button is
    // announced as the shell announces it.
    HHOOK installed = HookIntoProgram(w.Window, WH_CALLWNDPROC, "taskbar_probe.dll", "TaskbarProbeHook");
    ASSERT_NE(installed, nullptr);
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(w.Window, RegisterWindowMessageA("Dinglets.TaskbarProbe"), 0, 0, SMTO_ABORTIFHUNG, 5000,
                        &answer);
    SendMessageTimeoutA(button, RegisterWindowMessageA("TaskbarButtonCreated"), 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);

    Click(w.Start);
    ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet - Basic (2 Minutes Left.)"; }, 10000)) << w.Caption();
    PostKey(w.Start, VK_PAUSE);
    ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet - Basic (2 Minutes Left, paused.)"; })) << w.Caption();
    PostKey(w.Start, VK_PAUSE);
    ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet - Basic (2 Minutes Left.)"; })) << w.Caption();
    ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet"; }, 10000)) << w.Caption();
    EXPECT_TRUE(QuitCleanly(app, w.Window));
    UnhookWindowsHookEx(installed);

    EXPECT_EQ(ReadLines(record), (std::vector<std::string>{
                                     "probe", "HrInit", "SetProgressState none",                  // idle
                                     "SetProgressState normal", "SetProgressValue 0 3",           // Start
                                     "SetProgressState normal", "SetProgressValue 1 3",           // minute 1
                                     "SetProgressState paused", "SetProgressValue 1 3",           // pause
                                     "SetProgressState normal", "SetProgressValue 1 3",           // resume
                                     "SetProgressState normal", "SetProgressValue 2 3",           // minute 2
                                     "SetProgressState none",                                     // the end
                                     "Release",                                                   // quit
                                 }));
}

// The notification-area icon as it is on the screen: its pixels, rows of its width.
struct Picture {
    int Width = 0;
    std::vector<std::uint32_t> Pixels;
};

Picture TrayPicture(HWND icon)
{
    RECT r{};
    GetWindowRect(icon, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    Picture picture{width, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    if (bits && BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY))
        std::copy_n(static_cast<const std::uint32_t*>(bits), picture.Pixels.size(), picture.Pixels.begin());
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

// How many pixels of the middle of the icon, where the pause mark stands, two pictures show in
// clearly different colours. Wine's icon window draws each new picture over the last one, so
// the soft edges darken a little with every change; a mark or a hand differs by far more.
int MiddleDifference(const Picture& a, const Picture& b)
{
    if (a.Width != b.Width || a.Pixels.size() != b.Pixels.size() || a.Width == 0)
        return -1;
    const int height = static_cast<int>(a.Pixels.size()) / a.Width;
    int different = 0;
    for (int y = height / 4; y < height * 3 / 4; ++y)
        for (int x = a.Width / 4; x < a.Width * 3 / 4; ++x) {
            const std::uint32_t p = a.Pixels[static_cast<std::size_t>(y * a.Width + x)];
            const std::uint32_t q = b.Pixels[static_cast<std::size_t>(y * a.Width + x)];
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)) > 96) {
                    ++different;
                    break;
                }
        }
    return different;
}

// A pause mark's two bars fill far more of the middle than this; soft edges far less.
const int Marked = 8;

TEST_F(AlarmE2E, WhilePausedTheTrayIconShowsThePausedClockNotTheStillOneNorAFrame)
{
    StoreSettings({{"Basic", "25", "", "", true, true}});
    App app = Start("60000");
    HWND main = WaitMainWindow(app);
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    HWND icon = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (icon = TrayIconWindow()) != nullptr; })) << "no icon in the notification area";
    Sleep(500);
    const Picture still = TrayPicture(icon);

    Second({"/start"});
    ASSERT_TRUE(WaitFor([&] { return WindowText(main) == "Dinglet - Basic (25 Minutes Left.)"; })) << WindowText(main);
    // The hand turns a frame every 150 ms: a few turns' worth of pictures.
    std::vector<Picture> frames;
    for (int i = 0; i < 30; ++i) {
        frames.push_back(TrayPicture(icon));
        Sleep(50);
    }

    Second({"/pause"});
    ASSERT_TRUE(WaitFor([&] { return WindowText(main) == "Dinglet - Basic (25 Minutes Left, paused.)"; }))
        << WindowText(main);
    Sleep(500);
    const Picture paused = TrayPicture(icon);
    EXPECT_GE(MiddleDifference(paused, still), Marked) << "the paused icon shows no pause mark";
    for (const Picture& frame : frames)
        EXPECT_GE(MiddleDifference(paused, frame), Marked) << "the paused icon looks like a running frame";
    Sleep(500);
    EXPECT_LT(MiddleDifference(TrayPicture(icon), paused), Marked) << "the paused picture does not stand still";

    // Cancel takes the pause mark away: the still clock again.
    Second({"/cancel"});
    ASSERT_TRUE(WaitFor([&] { return WindowText(main) == "Dinglet"; }));
    Sleep(500);
    EXPECT_LT(MiddleDifference(TrayPicture(icon), still), Marked);
    EXPECT_TRUE(QuitCleanly(app, main));
}

} // namespace
