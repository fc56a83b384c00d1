// The quick timer: the system-wide key from the Options sheet, and the box it opens in front of
// whatever program has the keyboard.
#include <string>

#include "forms/MainDinglet.h"
#include "forms/QuickTimerBox.h"

namespace {

std::string LocaleText(LCTYPE type)
{
    char text[80] = {};
    return GetLocaleInfoA(LOCALE_USER_DEFAULT, type, text, sizeof text) > 0 ? text : "";
}

} // namespace

// The user's short time format and designators, as the system's regional settings give them now.
engine::TimeFormat TDinglet::ShortTimeFormat() const
{
    engine::TimeFormat format;
#ifndef LOCALE_SSHORTTIME
    constexpr LCTYPE LOCALE_SSHORTTIME = 0x79;
#endif
    std::string pattern = LocaleText(LOCALE_SSHORTTIME);
    if (pattern.empty())
        pattern = LocaleText(LOCALE_STIMEFORMAT);
    if (!pattern.empty())
        format.Pattern = pattern;
    format.Am = LocaleText(LOCALE_S1159);
    format.Pm = LocaleText(LOCALE_S2359);
    return format;
}

namespace {

// The system's own words for an error, without the line break it ends them with.
std::string SystemReason(DWORD error)
{
    char* text = nullptr;
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = length > 0 && text ? std::string(text, length) : "error " + std::to_string(error);
    if (text)
        LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
        reason.pop_back();
    return reason;
}

} // namespace

void TDinglet::LoadQuickTimer()
{
    Options.OnQuickTimerKeyChange = [this] {
        RegisterQuickTimerKey();
        SavePropertiesSoon();
    };
    RegisterQuickTimerKey();
}

void TDinglet::ReleaseQuickTimerKey()
{
    if (quickKeyRegistered_)
        UnregisterHotKey(Handle(), QuickTimerHotKeyId);
    quickKeyRegistered_ = false;
}

void TDinglet::ShowQuickKeyMessage(const std::string& text)
{
    Options.QuickKeyMessage.SetText(text);
    Options.QuickKeyMessage.SetVisible(!text.empty());
}

void TDinglet::RegisterQuickTimerKey()
{
    ReleaseQuickTimerKey();
    const auto key = static_cast<ui::THotKeyValue>(Engine.Settings().OptionValue(engine::Option::QuickTimerKey));
    if (key == 0 || LOBYTE(key) == 0) {
        ShowQuickKeyMessage("");
        return;
    }
    // Held down, the key would open the box again and again.
    if (RegisterHotKey(Handle(), QuickTimerHotKeyId, ui::HotKeyModifiers(key) | MOD_NOREPEAT, LOBYTE(key))) {
        quickKeyRegistered_ = true;
        ShowQuickKeyMessage("");
        return;
    }
    const DWORD error = GetLastError();
    ShowQuickKeyMessage("Another program holds " + ui::HotKeyText(key) + ": " + SystemReason(error));
}

bool TDinglet::QuickDispatch(UINT msg, WPARAM wParam, LPARAM, LRESULT& result)
{
    if (msg == WM_HOTKEY && static_cast<int>(wParam) == QuickTimerHotKeyId) {
        ShowQuickBox();
        result = 0;
        return true;
    }
    return false;
}

void TDinglet::ShowQuickBox()
{
    if (!quickBox_) {
        quickBox_ = std::make_unique<TQuickBox>();
        quickBox_->OnStart = [this](const std::string& line) { return StartQuickLine(line); };
    }
    quickBox_->Open();
}

std::string TDinglet::StartQuickLine(const std::string& line) { return Engine.Commands().StartFromLine(line); }
