#pragma once

namespace wayfrel {

// Each command receives the arguments after its name (argv[0] is the program).
int RunWindow(int argc, char** argv);
int RunConvert(int argc, char** argv);
int RunSolve(int argc, char** argv);

}  // namespace wayfrel
