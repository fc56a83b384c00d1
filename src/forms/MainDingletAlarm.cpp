// The alarm that is hard to miss: the repeating sound's timer and its box, the countdown's
// progress on the taskbar button, and the tray's paused picture.
#include <utility>

#include "forms/DingletMessage.h"
#include "forms/MainDinglet.h"
#include "ui/framework/Application.h"

void TDinglet::LoadAlarmSettings()
{
    SoundRepeatTimer.OnTimer = [this] {
        // One play per gap: the engine arms the next one when the sound goes on.
        SoundRepeatTimer.SetEnabled(false);
        Engine.Countdown().SoundRepeatTimer();
    };
    SoundPlayer.OnQuiet = [this] {
        if (const std::optional<unsigned> gap = std::exchange(repeatAfterSound_, std::nullopt))
            ArmSoundRepeat(*gap);
    };
    if (DingletBox)
        DingletBox->OnDismiss = [this] { Engine.Countdown().AlertDismissed(); };
    if (ui::Application)
        ui::Application->OnTaskbarButtonCreated = [this] { TaskbarButtonCreated(); };
}

void TDinglet::ArmSoundRepeat(unsigned delayMs)
{
    // The gap is the quiet after the sound: it begins when the sound ends, however long it is.
    if (SoundPlayer.Playing()) {
        repeatAfterSound_ = delayMs;
        return;
    }
    SoundRepeatTimer.SetInterval(delayMs);
    SoundRepeatTimer.SetEnabled(true);
}

void TDinglet::StopSoundRepeat()
{
    repeatAfterSound_.reset();
    SoundRepeatTimer.SetEnabled(false);
}

void TDinglet::StopSound() { SoundPlayer.Stop(); }

void TDinglet::PauseAnimation()
{
    TrayIcon.SetAnimated(false);
    TrayIcon.SetPaused(true);
}

void TDinglet::ShowProgress(const engine::CountdownProgress& progress)
{
    static constexpr ui::TTaskbarProgress::State states[] = {
        ui::TTaskbarProgress::State::None, ui::TTaskbarProgress::State::Normal, ui::TTaskbarProgress::State::Paused};
    if (ui::Application)
        taskbarProgress_.Show(ui::Application->Handle(), states[static_cast<int>(progress.State)], progress.Done,
                              progress.Total);
}

void TDinglet::TaskbarButtonCreated()
{
    if (taskbarProgress_.Attach())
        ShowProgress(Engine.Countdown().Progress());
}
