/*
 * Entry point that routes the first argument to one command runner, answers --version and --help
 * itself, and otherwise opens the window. The console, the geoid files and the system importer are
 * set up before any routing, so every command and the window share them. Each runner gets argv
 * shifted by one, so it sees its own command name as argv[0]. Exit status 2 is kept for an unknown
 * command, matching the help text.
 */
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "commands.h"
#include "console.h"
#include "formats/gdal_geoid.h"
#include "formats/system_import.h"
#include "io/saved_store.h"

namespace {

// Printed for --help and after an unknown command; the second column lines up the descriptions.
constexpr char kUsage[] =
    "Usage: wayfrel                     open the window\n"
    "       wayfrel convert [options]   point list to GPX (or KML, CSV) without a window\n"
    "       wayfrel solve [options]     datum shift from one or several common points\n"
    "       wayfrel to-plane [options]  GPX or WGS-84 list back to plane coordinates\n"
    "       wayfrel transform [options] any coordinate system to any other (zone change,\n"
    "                                   datum change, user systems)\n"
    "       wayfrel systems [show SYSTEM]  the built-in and saved coordinate systems\n"
    "       wayfrel area FILE…          parcel areas of land-submission files (坐标报盘)\n"
    "       wayfrel parcels make|export a submission file from a point list; to GPX,\n"
    "                                   GIS polygons or DXF\n"
    "       wayfrel FILE                open a GPX file or a point list in the window\n"
    "       wayfrel COMMAND --help      the options of a command\n";

// Printed only for --help, after kUsage; its example output shows the round trip returning within
// a few centimetres.
constexpr char kHelp[] =
    "\n"
    "Wayfrel converts surveyed points in Gauss-Krüger plane coordinates\n"
    "(Beijing-1954, Xi'an-1980, CGCS2000) to WGS-84 for a handheld GPS receiver\n"
    "and back, and solves the datum shift between them.\n"
    "\n"
    "A point list holds one point per line: name, X, Y, separated by commas, tabs,\n"
    "blanks or ; (rows pasted from a spreadsheet work as they are). X is the\n"
    "northing, Y the easting (500 km false easting, optionally with the zone\n"
    "number in front). A heading line such as \"点名,X,Y\" is skipped. Files may be\n"
    "UTF-8, UTF-16 with a byte-order mark, or GB18030.\n"
    "Angles such as the central meridian Lo are packed: 111.3 is 111°30′.\n"
    "\n"
    "Exit status: 0 done, 1 not done (the message says why), 2 wrong usage.\n"
    "\n"
    "Example:\n"
    "  points.txt:\n"
    "    4+01,3500532,437330\n"
    "    4+02,3500386,437366\n"
    "  $ wayfrel convert --system bj54 --lo 111 -o points.gpx points.txt\n"
    "  $ wayfrel to-plane --system bj54 --lo 111 points.gpx\n"
    "  4+01,3500532.017,437330.021\n";

// Exact, case-sensitive match: "Convert" or "convert=" is not a command.
bool Is(const char* argument, const char* name) {
    return std::strcmp(argument, name) == 0;
}

}  // namespace

// No arguments opens the window; the commands run without a display.
int main(int argc, char** argv) {
    // Runs before anything is written, so every later message goes through the prepared console.
    wayfrel::PrepareConsole();
    // Height models named by systems and transformations are read from files.
    wayfrel::InstallGeoidFiles();
    // Systems spelled EPSG:NNNN or @FILE are read through GDAL/PROJ.
    wayfrel::InstallSystemImporter(&wayfrel::ImportSystem);
    // Each subcommand is matched only in argv[1]; a command name in a later position is not
    // recognised here.
    if (argc > 1 && Is(argv[1], "convert")) {
        return wayfrel::RunConvert(argc - 1, argv + 1);
    }
    if (argc > 1 && Is(argv[1], "solve")) {
        return wayfrel::RunSolve(argc - 1, argv + 1);
    }
    if (argc > 1 && Is(argv[1], "to-plane")) {
        return wayfrel::RunToPlane(argc - 1, argv + 1);
    }
    if (argc > 1 && Is(argv[1], "transform")) {
        return wayfrel::RunTransform(argc - 1, argv + 1);
    }
    if (argc > 1 && Is(argv[1], "systems")) {
        return wayfrel::RunSystems(argc - 1, argv + 1);
    }
    if (argc > 1 && Is(argv[1], "parcels")) {
        return wayfrel::RunParcels(argc - 1, argv + 1);
    }
    if (argc > 1 && Is(argv[1], "area")) {
        return wayfrel::RunArea(argc - 1, argv + 1);
    }
    // WAYFREL_VERSION is supplied at build time; no other argument is looked at.
    if (argc > 1 && Is(argv[1], "--version")) {
        std::printf("wayfrel %s\n", WAYFREL_VERSION);
        return 0;
    }
    // Both help forms print the general usage and then the longer description, and exit 0 without
    // opening a window.
    if (argc > 1 && (Is(argv[1], "--help") || Is(argv[1], "-h"))) {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return 0;
    }
    // A file that exists opens in the window (the desktop's double-click on a
    // GPX file or a point list). Anything else but the toolkit's own options
    // ("-style", "-platform", …, checked by the window program) is a mistyped
    // command, not the window.
    struct stat status {};
    // Only a single argument opens a file, and only when stat succeeds and it is a regular file. A
    // directory, a missing path or a second argument falls through to the checks below.
    if (argc == 2 && argv[1][0] != '-' && ::stat(argv[1], &status) == 0 &&
        S_ISREG(status.st_mode)) {
        return wayfrel::RunWindow(argc, argv);
    }
    // Any other argument without a leading dash is taken as a mistyped command: the message names
    // it, then the usage follows on stderr.
    if (argc > 1 && argv[1][0] != '-') {
        std::fprintf(stderr, "wayfrel：未知的命令“%s”\n%s", argv[1], kUsage);
        return 2;
    }
    // Reached with no arguments or with a first argument starting with '-'; the window program
    // itself handles or rejects those options.
    return wayfrel::RunWindow(argc, argv);
}
