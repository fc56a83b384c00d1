// Reads, from inside the program, the execution state it asked the system for. The request
// belongs to the thread that made it and cannot be read from another process, so an end-to-end
// test hooks this library into the program's window thread (SetWindowsHookEx with
// WH_CALLWNDPROC) and sends the main window the message "Dinglets.AwakeProbe": the state in
// force is then written, as a decimal number, over the file named by DL_AWAKE_RECORD in the
// program's environment.
#include <windows.h>

#include <cstdio>

extern "C" __declspec(dllexport) LRESULT CALLBACK AwakeProbeHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        char path[MAX_PATH] = {};
        if (sent->message == RegisterWindowMessageA("Dinglets.AwakeProbe") &&
            GetEnvironmentVariableA("DL_AWAKE_RECORD", path, sizeof path)) {
            // Without ES_CONTINUOUS the call changes no lasting request; it answers with the one
            // in force.
            const EXECUTION_STATE state = SetThreadExecutionState(0);
            if (FILE* f = std::fopen(path, "wb")) {
                std::fprintf(f, "%lu", static_cast<unsigned long>(state));
                std::fclose(f);
            }
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
