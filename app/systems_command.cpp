// wayfrel systems: the built-in and saved coordinate systems; `systems show
// NAME` prints one in its spelling.
#include <QCommandLineOption>
#include <QFileInfo>
#include <set>
#include <string>

#include "command_line.h"
#include "commands.h"
#include "conversion_options.h"
#include "formats/gdal_geoid.h"
#include "formats/system_import.h"
#include "io/saved_store.h"
#include "text/system_spelling.h"

namespace wayfrel {
namespace {

// Builds the QString from the view's pointer and explicit length, so the view needs no terminating
// null; the bytes are taken as UTF-8.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Where a height model's grid is, or why it is not there.
std::string GeoidWhere(const std::string& spelling) {
    // The EGM96 spelling is looked up through FindEgm96; any other spelling is treated as a file
    // path. Every "missing" answer starts with "#", which GoneGrids tests for.
    if (spelling == kEgm96Spelling) {
        const std::optional<std::string> path = FindEgm96();
        return path ? *path : "# 找不到 egm96_15.gtx（请安装 proj-data）";
    }
    return QFileInfo(QString::fromStdString(spelling)).isFile() ? spelling
                                                                : "# 高程异常模型文件已不存在";
}

// A saved system's or transformation's line ends with the missing grids.
std::string GoneGrids(std::initializer_list<const GeoidModel*> models,
                      std::set<std::string>& inUse) {
    // Each present model's spelling goes into inUse even when its grid is gone, so the final grid
    // listing also shows missing ones with their reason; absent models are skipped, and "" is
    // returned when nothing is missing.
    std::string out;
    for (const GeoidModel* model : models) {
        if (model->present()) {
            inUse.insert(model->spelling);
            if (GeoidWhere(model->spelling).starts_with("#")) {
                out += "\t# 高程异常模型“" + model->spelling + "”已不存在";
            }
        }
    }
    return out;
}

}  // namespace

int RunSystems(int argc, char** argv) {
    CommandLine command("systems", argc, argv);
    QCommandLineParser& parser = command.parser();
    parser.setApplicationDescription(
        "Lists the built-in coordinate systems and the saved ones (and the saved\n"
        "transformations, and the geoid grids they use, saying when a file is gone);\n"
        "`systems show SYSTEM` prints one in its spelling (--wkt: WKT2, --proj: a PROJ\n"
        "string, as a GIS needs it). SYSTEM may be EPSG:NNNN or @FILE (WKT, .prj).");
    command.setEpilogue(
        QString::fromUtf8(kSystemSpellingNote) +
        "Saved systems and transformations are files in ~/.config/Wayfrel/systems and\n"
        "~/.config/Wayfrel/transformations (one small INI file each).\n"
        "Exit status: 0 shown, 1 no such system, 2 wrong usage.\n"
        "\n"
        "Example:\n"
        "  $ wayfrel systems show bj54:zone3=37,prefix=yes\n"
        "  bj54:zone3=37\n"
        "  $ wayfrel systems show EPSG:4526\n"
        "  cgcs2000:zone3=38\n"
        "  cm114e.prj:\n"
        "    PROJCS[\"CGCS2000_3_Degree_GK_CM_114E\",\n"
        "    GEOGCS[\"GCS_China_Geodetic_Coordinate_System_2000\",DATUM[\"D_China_2000\",\n"
        "    SPHEROID[\"CGCS2000\",6378137.0,298.257222101]],PRIMEM[\"Greenwich\",0.0],\n"
        "    UNIT[\"Degree\",0.0174532925199433]],PROJECTION[\"Gauss_Kruger\"],\n"
        "    PARAMETER[\"False_Easting\",500000.0],PARAMETER[\"False_Northing\",0.0],\n"
        "    PARAMETER[\"Central_Meridian\",114.0],PARAMETER[\"Scale_Factor\",1.0],\n"
        "    PARAMETER[\"Latitude_Of_Origin\",0.0],UNIT[\"Meter\",1.0]]\n"
        "  $ wayfrel systems show @cm114e.prj\n"
        "  cgcs2000:zone3=38,prefix=no\n"
        "  $ wayfrel systems show cgcs2000:zone3=38 --proj\n"
        "  +proj=tmerc +lat_0=0 +lon_0=114 +k=1 +x_0=38500000 +y_0=0 +ellps=GRS80 +units=m "
        "+no_defs\n");
    parser.addPositionalArgument("show", "Show one system.", "[show SYSTEM]");
    const QCommandLineOption wkt("wkt", "With show: the system as WKT2 (2019), as a GIS reads it.");
    const QCommandLineOption proj("proj",
                                  "With show: the system as a PROJ string (+towgs84 for a shift).");
    parser.addOptions({wkt, proj});
    // A non-negative status from parse ends the command with that status; a negative one means go
    // on.
    if (const int status = command.parse(); status >= 0) {
        return status;
    }
    const QStringList arguments = parser.positionalArguments();
    std::string out;
    if (arguments.isEmpty()) {
        out += "# built-in (zone3=N or zone6=N for a zone, lo= for any meridian)\n";
        // The built-in names are parsed and printed again, so the list shows each one's printed
        // spelling rather than the bare name.
        for (const char* name : {"bj54", "xa80", "cgcs2000", "wgs84"}) {
            out += PrintSystemSpelling(ParseSystemSpelling(name)) + "\n";
        }
        // One set gathers grids from both saved lists, so a grid shared by several entries is
        // listed once, in sorted order.
        std::set<std::string> grids;
        out += "# saved systems\n";
        for (const std::string& name : SavedSystemNames()) {
            // A saved entry that fails to load becomes a line with its error after "#", and the
            // listing goes on; the exit status is not affected.
            try {
                const CoordinateSystem system = LoadSavedSystem(name).system;
                out += name + "\t" + PrintSystemSpelling(system) +
                       GoneGrids({&system.geoid}, grids) + "\n";
            } catch (const StoreError& e) {
                out += name + "\t# " + e.what() + "\n";
            }
        }
        out += "# saved transformations\n";
        for (const std::string& name : SavedTransformationNames()) {
            try {
                const Transformation t = LoadSavedTransformation(name);
                // Only the local model's geoid is written out as geoid=; all three models are
                // checked for missing grids.
                out += name + "\t" + PrintSystemSpelling(t.source) + " -> " +
                       PrintSystemSpelling(t.target) +
                       (t.local.geoid.present() ? " geoid=" + t.local.geoid.spelling : "") +
                       GoneGrids({&t.source.geoid, &t.target.geoid, &t.local.geoid}, grids) + "\n";
            } catch (const StoreError& e) {
                out += name + "\t# " + e.what() + "\n";
            }
        }
        // The grid section appears only when some saved entry uses a height model.
        if (!grids.empty()) {
            out += "# geoid grids in use\n";
            for (const std::string& spelling : grids) {
                out += spelling + "\t" + GeoidWhere(spelling) + "\n";
            }
        }
    } else if (arguments.size() == 2 && arguments[0] == "show") {
        try {
            // The system is resolved before the option conflict check, so an unresolvable system
            // fails with kExitFailed even when both --wkt and --proj are given.
            const CoordinateSystem system = ResolveSystem(arguments[1].toStdString());
            if (parser.isSet(wkt) && parser.isSet(proj)) {
                return command.usageError("--wkt 和 --proj 只能用一个");
            }
            // Without --wkt or --proj the system's own spelling is printed.
            out = parser.isSet(wkt)    ? SystemWkt2(system) + "\n"
                  : parser.isSet(proj) ? SystemProjString(system) + "\n"
                                       : PrintSystemSpelling(system) + "\n";
        } catch (const SystemSpellingError& e) {
            // Only spelling errors quote the argument before the message; store errors and other
            // runtime errors are reported alone.
            command.error(QString("“%1”：%2").arg(arguments[1], Text(e.what())));
            return kExitFailed;
        } catch (const StoreError& e) {
            command.error(Text(e.what()));
            return kExitFailed;
        } catch (const std::runtime_error& e) {  // GDAL refused the definition
            command.error(Text(e.what()));
            return kExitFailed;
        }
    } else {
        // Anything else, such as "show" without a system, an extra argument or another word, is a
        // usage error.
        return command.usageError("用法：wayfrel systems [show SYSTEM]");
    }
    // A failed write turns even a complete listing into kExitFailed.
    return WriteStdout(command, out) ? kExitDone : kExitFailed;
}

}  // namespace wayfrel
