#pragma once

namespace wayfrel {

// Makes the standard streams carry the commands' UTF-8 as it is, before
// anything is read or printed. On Linux there is nothing to do. On Windows
// the program has no console of its own (no black window when started from
// Explorer): it writes to the console it was started from, which is told to
// show UTF-8 (code page 65001, restored at exit), and redirected output
// gets the same bytes as on Linux (no "\n" to "\r\n" translation).
void PrepareConsole();

}  // namespace wayfrel
