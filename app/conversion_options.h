#pragma once

#include <QCommandLineOption>
#include <QString>
#include <optional>
#include <vector>

#include "command_line.h"
#include "run/conversion_settings.h"

namespace wayfrel {

// The options every conversion command shares, declared once: --system, --lo,
// --zone-width, --zone-prefix, --dx --dy --dz, --rx --ry --rz --ppm, -h, -o and
// --format. Each command says which datums --system takes, whether it projects
// (the zones, the way back) and what --format names; the rest is the same.
// Their values are read by one reading per kind (a datum's option name, a
// number as the windows read it, a zone width) with one wording for errors.
class ConversionOptions {
  public:
    struct Use {
        std::vector<Datum> datums;     // what --system takes, in table order
        bool zones = false;            // --zone-width and --zone-prefix (the way back)
        QString heightHelp;            // what -h is for
        QString formatHelp;            // the formats, the first the default
        std::vector<QString> formats;  // what --format takes, the first the default
        QString outputHelp;
    };

    ConversionOptions(CommandLine& command, const Use& use);

    // Parses the command line (help and version included) and reads the
    // settings the options give, or nothing when the command is to end (a
    // message is printed where one was wrong; `status` is the exit status to
    // end with). Numbers other than Lo, the shift and H, which a run checks
    // in its turn, are read here, and --format is checked.
    std::optional<ConversionSettings> parse(int& status) const;

    // The index in Use::formats of --format's value (after parse()).
    std::size_t format() const;
    QString output() const;

  private:
    CommandLine& command_;
    Use use_;
    QCommandLineOption system_, lo_, zoneWidth_, zonePrefix_, dx_, dy_, dz_, rx_, ry_, rz_, ppm_,
        h_, output_, format_;
};

}  // namespace wayfrel
