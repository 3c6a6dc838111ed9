#pragma once

namespace wayfrel {

// Each command receives the arguments after its name (argv[0] is the program).
// The window program lives in the window layer (ui/program/window_program.h);
// the commands below start without Qt Widgets.
int RunWindow(int argc, char** argv);
int RunConvert(int argc, char** argv);
int RunSolve(int argc, char** argv);
int RunToPlane(int argc, char** argv);
int RunTransform(int argc, char** argv);
int RunSystems(int argc, char** argv);
int RunArea(int argc, char** argv);
int RunParcels(int argc, char** argv);

}  // namespace wayfrel
