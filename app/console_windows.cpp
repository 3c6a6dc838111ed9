// The console of a Windows program without one of its own (console.h).
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

#include "console.h"

namespace wayfrel {
namespace {

UINT savedOutputPage = 0;
UINT savedInputPage = 0;

void RestoreCodePages() {
    std::fflush(stdout);
    std::fflush(stderr);
    if (savedOutputPage != 0) {
        ::SetConsoleOutputCP(savedOutputPage);
    }
    if (savedInputPage != 0) {
        ::SetConsoleCP(savedInputPage);
    }
}

// A standard handle that leads somewhere: a console, a file or a pipe the
// caller redirected it to.
bool Usable(DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void PrepareConsole() {
    // Started from cmd.exe or PowerShell: write into its console, except
    // where the caller redirected a stream.
    const bool in = Usable(STD_INPUT_HANDLE);
    const bool out = Usable(STD_OUTPUT_HANDLE);
    const bool err = Usable(STD_ERROR_HANDLE);
    if ((!out || !err) && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!out) {
            (void)!std::freopen("CONOUT$", "w", stdout);
        }
        if (!err) {
            (void)!std::freopen("CONOUT$", "w", stderr);
        }
        if (!in) {
            (void)!std::freopen("CONIN$", "r", stdin);
        }
    }
    // Bytes pass unchanged, as on Linux.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    // The console shows the UTF-8 the commands print (a Chinese console
    // otherwise reads it as GBK, code page 936).
    const UINT output = ::GetConsoleOutputCP();
    if (output != 0 && output != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
        savedOutputPage = output;
    }
    const UINT input = ::GetConsoleCP();
    if (input != 0 && input != CP_UTF8 && ::SetConsoleCP(CP_UTF8)) {
        savedInputPage = input;
    }
    if (savedOutputPage != 0 || savedInputPage != 0) {
        std::atexit(RestoreCodePages);
    }
}

}  // namespace wayfrel
