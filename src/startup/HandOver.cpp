#include "startup/HandOver.h"

#include <ntsecapi.h>

#include <cstring>

#include "ui/framework/Application.h"
#include "ui/system/Handles.h"
#include "ui/system/SharedView.h"

namespace handover {

namespace {

const char* const AppWindowClass = "TApplication";
const char* const MainWindowClass = "TDinglet";

// The copy that holds the instance says which process it is in a block of shared memory named
// after the mutex, written right after the mutex is made. Every start has an application window
// of the same class and title, so a window found by its title alone may be another second
// start's; the process id names the one copy a second start may talk to.
std::string InstanceBlockName(const std::string& instanceName) { return instanceName + ".Instance"; }

DWORD RunningInstanceProcess(const std::string& instanceName)
{
    const ui::UniqueKernelHandle block(OpenFileMappingA(FILE_MAP_READ, FALSE, InstanceBlockName(instanceName).c_str()));
    const ui::SharedView view(block.Get(), FILE_MAP_READ, sizeof(DWORD));
    if (!view.Get())
        return 0;
    DWORD process = 0;
    std::memcpy(&process, view.Get(), sizeof process);
    return process;
}

struct WindowSearch {
    DWORD Process;
    const char* Class;
    HWND Found = nullptr;
};

BOOL CALLBACK FindWindowOfProcess(HWND window, LPARAM data)
{
    auto& search = *reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    char cls[32] = {};
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.Process || !GetClassNameA(window, cls, sizeof cls) || lstrcmpA(cls, search.Class) != 0)
        return TRUE;
    search.Found = window;
    return FALSE;
}

// The process's top-level window of this class; null while it has none.
HWND WindowOfProcess(DWORD process, const char* windowClass)
{
    WindowSearch search{process, windowClass};
    EnumWindows(FindWindowOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// How long a second start waits for the running instance's main window: the first may still be
// starting (its window not made yet, its settings loading).
const DWORD MainWindowWaitMs = 5000;

// The running instance's window of this class, waited for while it is still starting.
HWND WaitForRunningWindow(const std::string& instanceName, const char* windowClass)
{
    for (const DWORD began = GetTickCount();; Sleep(20)) {
        const DWORD process = RunningInstanceProcess(instanceName);
        // This very process holds the instance (start-up run twice in one process): none to find.
        if (process == GetCurrentProcessId())
            return nullptr;
        if (HWND window = process ? WindowOfProcess(process, windowClass) : nullptr)
            return window;
        if (GetTickCount() - began >= MainWindowWaitMs)
            return nullptr;
    }
}

HANDLE PublishThisInstance(const std::string& instanceName)
{
    HANDLE block = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DWORD),
                                      InstanceBlockName(instanceName).c_str());
    // One already there was left by a second start still reading it, or made by someone else:
    // written only where it is a block this process can write.
    const ui::SharedView view(block, FILE_MAP_WRITE, sizeof(DWORD));
    if (view.Get()) {
        const DWORD process = GetCurrentProcessId();
        std::memcpy(view.Get(), &process, sizeof process);
    }
    return block;
}

// A random token in hexadecimal digits, from the system's generator; empty when it has none.
std::string RandomToken()
{
    unsigned char bytes[engine::AnswerTokenChars / 2] = {};
    if (!RtlGenRandom(bytes, sizeof bytes))
        return {};
    static const char digits[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes)
        token += digits[b >> 4], token += digits[b & 15];
    return token;
}

// The block of shared memory the running instance writes an answer's words into, under a name
// made of a random token that goes with the command line. One already there under that name was
// not made by this start and is not read (a new token is drawn).
class AnswerText {
public:
    AnswerText()
    {
        for (int attempt = 0; attempt < 3 && !block_; ++attempt) {
            token_ = RandomToken();
            if (token_.empty())
                return;
            block_.Reset(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                            static_cast<DWORD>(engine::AnswerTextBytes),
                                            engine::AnswerTextName(token_).c_str()));
            if (block_ && GetLastError() == ERROR_ALREADY_EXISTS)
                block_.Reset();
        }
        if (!block_)
            token_.clear();
    }
    // Sent after the command line's terminator; empty when there is no block to answer into.
    const std::string& Token() const { return token_; }
    std::string Read() const
    {
        if (!block_)
            return {};
        const char* view = static_cast<const char*>(MapViewOfFile(block_.Get(), FILE_MAP_READ, 0, 0, 0));
        if (!view)
            return {};
        // The writer ends its words with a NUL; nothing past the block is read either way.
        const std::string text(view, strnlen(view, engine::AnswerTextBytes));
        UnmapViewOfFile(view);
        return text;
    }

private:
    std::string token_;
    ui::UniqueKernelHandle block_;
};

} // namespace

InstanceClaim ClaimInstance(const std::string& instanceName)
{
    InstanceClaim claim;
    SetLastError(ERROR_SUCCESS);
    claim.Mutex = CreateMutexA(nullptr, FALSE, instanceName.c_str());
    claim.OtherRunning = GetLastError() == ERROR_ALREADY_EXISTS;
    if (!claim.OtherRunning)
        claim.Block = PublishThisInstance(instanceName);
    return claim;
}

bool InstanceHeld(const std::string& instanceName)
{
    const ui::UniqueKernelHandle running(OpenMutexA(SYNCHRONIZE, FALSE, instanceName.c_str()));
    return static_cast<bool>(running);
}

void BringRunningCopyForward(const std::string& instanceName)
{
    HWND running = WaitForRunningWindow(instanceName, AppWindowClass);
    if (!running)
        return;
    // SW_SHOWDEFAULT rather than SW_RESTORE: the running instance decides how it comes back.
    if (IsIconic(running))
        ShowWindow(running, SW_SHOWDEFAULT);
    SetForegroundWindow(running);
    HWND popup = GetLastActivePopup(running);
    if (popup && popup != running)
        BringWindowToTop(popup);
}

void WriteToStarter(const std::string& text)
{
    if (text.empty())
        return;
    // As wide text to a console, which shows it in any script whatever its code page.
    std::wstring wide(static_cast<std::size_t>(
                          MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        static_cast<int>(wide.size()));
    DWORD written = 0, mode = 0;
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out && out != INVALID_HANDLE_VALUE) {
        const DWORD type = GetFileType(out);
        if (type == FILE_TYPE_CHAR && GetConsoleMode(out, &mode) &&
            WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr))
            return;
        if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE) {
            std::string utf8(static_cast<std::size_t>(WideCharToMultiByte(
                                 CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr)),
                             '\0');
            WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                                static_cast<int>(utf8.size()), nullptr, nullptr);
            if (WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr))
                return;
        }
    }
    // Refused as access denied when this process has a console already (Wine gives the starter's
    // to a windowed program too): that one is the starter's and is written to as it is.
    const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
    if (!attached && GetLastError() != ERROR_ACCESS_DENIED)
        return;
    {
        const ui::UniqueFile console(CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
        if (console)
            WriteConsoleW(console.Get(), wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    }
    if (attached)
        FreeConsole();
}

engine::CommandAnswer SendToRunningCopy(const std::string& instanceName, std::string_view line)
{
    HWND main = WaitForRunningWindow(instanceName, MainWindowClass);
    if (!main)
        return engine::CommandAnswer::NotRunning;
    // With room for the answer's token behind it in what a hand-over may hold.
    if (line.size() + 1 + engine::AnswerTokenChars > engine::MaxCommandLineBytes)
        return engine::CommandAnswer::Unreadable;
    const AnswerText answerText;
    // The line, its terminator, and the answer's token with its own.
    std::string sent = std::string(line) + '\0';
    if (!answerText.Token().empty())
        sent += answerText.Token() + '\0';
    COPYDATASTRUCT data{};
    data.dwData = engine::CommandLineCopyDataId;
    data.cbData = static_cast<DWORD>(sent.size());
    data.lpData = sent.data();
    DWORD_PTR result = 0;
    // A running instance that hangs must not hang this start too.
    if (!SendMessageTimeoutA(main, WM_COPYDATA, reinterpret_cast<WPARAM>(ui::Application->Handle()),
                             reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000, &result))
        return engine::CommandAnswer::NotRunning;
    WriteToStarter(answerText.Read());
    return engine::AnswerOfReply(result);
}

std::optional<Received> ReadHandOver(const COPYDATASTRUCT* data)
{
    // Another process wrote this: nothing in it is taken on trust, and nothing past its size is
    // read.
    if (!data || data->dwData != engine::CommandLineCopyDataId)
        return std::nullopt;
    const char* bytes = static_cast<const char*>(data->lpData);
    return Received{engine::ParseReceivedCommandLine(bytes, data->cbData),
                    engine::ReceivedAnswerToken(bytes, data->cbData)};
}

// The block is another process's and is checked before anything is written: one that is not
// there, is not writable memory or is smaller than an answer gets nothing.
void WriteAnswerText(const std::string& token, const std::string& text)
{
    if (token.empty() || text.empty())
        return;
    const ui::UniqueKernelHandle block(OpenFileMappingA(FILE_MAP_WRITE, FALSE, engine::AnswerTextName(token).c_str()));
    const ui::SharedView view(block.Get(), FILE_MAP_WRITE, engine::AnswerTextBytes);
    if (!view.Get())
        return;
    const std::string_view words = engine::CutAnswerText(text, engine::AnswerTextBytes - 1);
    std::memcpy(view.Get(), words.data(), words.size());
    static_cast<char*>(view.Get())[words.size()] = '\0';
}

LRESULT Reply(const std::optional<engine::CommandAnswer>& answer)
{
    return answer ? static_cast<LRESULT>(engine::CommandReply(*answer)) : FALSE;
}

} // namespace handover
