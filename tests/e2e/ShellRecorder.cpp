// Stands in for the browser and the mail program in end-to-end tests: the shell starts it with
// the link it was asked to open, and it appends that link as one line to the file named by
// DL_SHELL_RECORD.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char path[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("DL_SHELL_RECORD", path, sizeof path))
        return 2;
    FILE* f = std::fopen(path, "ab");
    if (!f)
        return 3;
    for (int i = 1; i < __argc; ++i)
        std::fprintf(f, "%s%s", i > 1 ? " " : "", __argv[i]);
    std::fputs("\n", f);
    std::fclose(f);
    return 0;
}
