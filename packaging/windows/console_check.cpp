// A windowless program as wayfrel.exe is: what it prints reaches a redirected
// standard output and error byte for byte (UTF-8, "\n" without "\r") and its
// exit status the caller. scripts/windows runs it under wine.
#include <cstdio>

#include "app/console.h"

int main() {
    wayfrel::PrepareConsole();
    std::fputs("点位 1,2\n第二行\n", stdout);
    std::fputs("wayfrel：错误\n", stderr);
    return 3;
}
