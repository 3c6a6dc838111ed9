#pragma once

#include <QCommandLineOption>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "io/gis_output.h"
#include "run/conversion_settings.h"

namespace wayfrel {

// How a system is spelled, for the help of every command that takes one.
extern const char kSystemSpellingNote[];
// What --via is, for the help of every command that takes it.
extern const char kViaHelp[];

// The options every conversion command shares, declared once: --system, --lo,
// --zone-width, --zone-prefix, --dx --dy --dz, --rx --ry --rz --ppm, -h, -o and
// --format, and where a command asks for them --encoding (names in a
// Shapefile), --gpx (legacy or modern) and --sheet (a spreadsheet's sheet).
// Each command says which datums --system takes, whether it projects
// (the zones, the way back) and what --format names; the rest is the same.
// Their values are read by one reading per kind (a datum's option name, a
// number as the windows read it, a zone width) with one wording for errors.
// The systems' options join them where a command asks: --from and --to (a
// system spelled, saved or in a file) and --via (a saved transformation or a
// transformation file), read into ConversionSettings::transformation.
class ConversionOptions {
  public:
    struct Use {
        std::vector<Datum> datums = {};     // what --system takes, in table order
        bool zones = false;                 // --zone-width and --zone-prefix (the way back)
        QString heightHelp = {};            // what -h is for
        QString formatHelp = {};            // the formats, the first the default
        std::vector<QString> formats = {};  // what --format takes, the first the default
        QString outputHelp = {};
        bool encoding = false;   // --encoding: utf-8 or gbk names in a Shapefile
        bool gpxKind = false;    // --gpx: legacy or modern
        QString sheetHelp = {};  // --sheet, when not empty
        // The datum, Lo, shift, -h, -o and --format options (off for commands
        // that name their systems only).
        bool conversion = true;
        bool systems = false;  // --from and --to
        // --from alone: the system of a GIS layer that carries none (a
        // Shapefile without its .prj), for a command that reads layers.
        bool layerSystem = false;
        QString viaHelp = {};  // --via, when not empty
    };

    ConversionOptions(CommandLine& command, const Use& use);

    // Parses the command line (help and version included) and reads the
    // settings the options give, or nothing when the command is to end (a
    // message is printed where one was wrong; `status` is the exit status to
    // end with). Numbers other than Lo, the shift and H, which a run checks
    // in its turn, are read here, and --format is checked.
    std::optional<ConversionSettings> parse(int& status) const;

    // After parse(): the transformation of --from/--to and --via into
    // `settings.transformation`. --from/--to give the systems (the chain
    // through WGS-84); --via a saved transformation (by name, or a file),
    // which with --from/--to must be between exactly those systems. Nothing
    // set when none is given. False, with the message printed and `status`
    // the exit status, when one cannot be read or the pair differs.
    // With `backwards`, a --via between the same systems the other way round
    // is taken too (its chain then used backwards: *backwards set).
    bool readTransformation(ConversionSettings& settings, int& status,
                            bool* backwards = nullptr) const;
    // After parse(), for Use::layerSystem: --from's system into `system`
    // (left empty when not given). False, with the message printed and
    // `status` the exit status, when it cannot be read.
    bool readLayerSystem(std::optional<CoordinateSystem>& system, int& status) const;
    // Whether --from/--to or --via were given (after parse()).
    bool hasSystems() const;
    bool hasBothSystems() const;
    bool hasVia() const;

    // The index in Use::formats of --format's value (after parse()).
    std::size_t format() const;
    QString formatName() const;
    QString output() const;
    // --encoding's value (after parse(); UTF-8 when the command has none).
    NameEncoding encoding() const;
    // Whether --gpx modern was asked for.
    bool modernGpx() const;
    // --sheet's value, when given.
    std::optional<std::string> sheet() const;

  private:
    CommandLine& command_;
    Use use_;
    QCommandLineOption system_, lo_, zoneWidth_, zonePrefix_, dx_, dy_, dz_, rx_, ry_, rz_, ppm_,
        convention_, h_, output_, format_, encoding_, gpxKind_, sheet_, from_, to_, via_;
};

}  // namespace wayfrel
