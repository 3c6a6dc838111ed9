// wayfrel systems: the built-in and saved coordinate systems; `systems show
// NAME` prints one in its spelling.
#include <QCommandLineOption>
#include <string>

#include "command_line.h"
#include "commands.h"
#include "conversion_options.h"
#include "io/saved_store.h"
#include "text/system_spelling.h"

namespace wayfrel {
namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

int RunSystems(int argc, char** argv) {
    CommandLine command("systems", argc, argv);
    QCommandLineParser& parser = command.parser();
    parser.setApplicationDescription(
        "Lists the built-in coordinate systems and the saved ones (and the saved\n"
        "transformations); `systems show SYSTEM` prints one in its spelling.");
    command.setEpilogue(
        QString::fromUtf8(kSystemSpellingNote) +
        "Saved systems and transformations are files in ~/.config/Wayfrel/systems and\n"
        "~/.config/Wayfrel/transformations (one small INI file each).\n"
        "Exit status: 0 shown, 1 no such system, 2 wrong usage.\n"
        "\n"
        "Example:\n"
        "  $ wayfrel systems show bj54:zone3=37,prefix=yes\n"
        "  bj54:zone3=37\n");
    parser.addPositionalArgument("show", "Show one system.", "[show SYSTEM]");
    if (const int status = command.parse(); status >= 0) {
        return status;
    }
    const QStringList arguments = parser.positionalArguments();
    std::string out;
    if (arguments.isEmpty()) {
        out += "# built-in (zone3=N or zone6=N for a zone, lo= for any meridian)\n";
        for (const char* name : {"bj54", "xa80", "cgcs2000", "wgs84"}) {
            out += PrintSystemSpelling(ParseSystemSpelling(name)) + "\n";
        }
        out += "# saved systems\n";
        for (const std::string& name : SavedSystemNames()) {
            try {
                out += name + "\t" + PrintSystemSpelling(LoadSavedSystem(name).system) + "\n";
            } catch (const StoreError& e) {
                out += name + "\t# " + e.what() + "\n";
            }
        }
        out += "# saved transformations\n";
        for (const std::string& name : SavedTransformationNames()) {
            try {
                const Transformation t = LoadSavedTransformation(name);
                out += name + "\t" + PrintSystemSpelling(t.source) + " -> " +
                       PrintSystemSpelling(t.target) + "\n";
            } catch (const StoreError& e) {
                out += name + "\t# " + e.what() + "\n";
            }
        }
    } else if (arguments.size() == 2 && arguments[0] == "show") {
        try {
            out = PrintSystemSpelling(ResolveSystem(arguments[1].toStdString())) + "\n";
        } catch (const SystemSpellingError& e) {
            command.error(QString("“%1”：%2").arg(arguments[1], Text(e.what())));
            return kExitFailed;
        } catch (const StoreError& e) {
            command.error(Text(e.what()));
            return kExitFailed;
        }
    } else {
        return command.usageError("用法：wayfrel systems [show SYSTEM]");
    }
    return WriteStdout(command, out) ? kExitDone : kExitFailed;
}

}  // namespace wayfrel
