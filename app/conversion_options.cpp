/*
 * Offers the conversion options a command asks for through its Use and reads them into
 * ConversionSettings. The constructor builds every option but adds to the parser only those the
 * Use enables. The readers for encoding, GPX kind, sheet, --from and --via check the same Use
 * flag, so an option that was never offered reads as its default. parse() must come first: it runs
 * CommandLine::parse and then checks the format, GPX kind, encoding, system, meridian and datum
 * shift. readTransformation and readLayerSystem are separate steps that resolve --from, --to and
 * --via, reporting usage errors with status 2 and unreadable values or files with status 1.
 */
#include "conversion_options.h"

#include <QFileInfo>
#include <string_view>

#include "io/saved_store.h"
#include "run/parameter_check.h"
#include "text/number_field.h"
#include "text/system_spelling.h"

namespace wayfrel {
namespace {

// Builds the QString from the view's explicit length, so the text needs no terminating null.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "bj54、xa80 或 cgcs2000"
QString OptionNames(const std::vector<Datum>& datums) {
    QString names;
    // The separator before item i is " 或 " for the last item and "、" otherwise. One datum gives
    // its bare option name, and none gives an empty string.
    for (std::size_t i = 0; i < datums.size(); ++i) {
        if (i > 0) {
            names += i + 1 == datums.size() ? QStringLiteral(" 或 ") : QStringLiteral("、");
        }
        names += Text(DatumInfoOf(datums[i]).option);
    }
    return names;
}

// Help for one translation, showing the default for the old datums and the one for cgcs2000 side
// by side.
QString ShiftHelp(const char* name, std::string_view oldDatums, std::string_view cgcs2000) {
    return QString("Datum shift %1 in metres (default %2, %3 for cgcs2000).")
        .arg(QString::fromLatin1(name), Text(oldDatums), Text(cgcs2000));
}

}  // namespace

const char kSystemSpellingNote[] =
    "SYSTEM is DATUM[:KEY=VALUE,…], the name of a saved system, or a system file.\n"
    "DATUM: bj54, xa80, cgcs2000, wgs84, or custom (then a= and rf= are required).\n"
    "Keys: lo= central meridian (packed angle); zone3=N / zone6=N a standard zone\n"
    "(sets the meridian; Y then carries the zone number unless prefix=no);\n"
    "prefix=yes|no; k0= scale on the meridian (default 1); fe= false easting\n"
    "(default 500000); fn= false northing (default 0); h0= projection height\n"
    "(抵偿面, m: the ellipsoid is enlarged to a+h0 with the same flattening, as\n"
    "PROJ's +a= +rf=); dx= dy= dz= (m) rx= ry= rz= (″) ppm= the system's shift to\n"
    "WGS-84 (default: the datum's, -6/-110/-48 for bj54 and xa80, 0 for cgcs2000);\n"
    "conv=cf|pv the rotations' sense: coordinate frame (EPSG 1032, default) or\n"
    "position vector (EPSG 1033, PROJ's +convention=position_vector, WKT TOWGS84),\n"
    "the same rotation with the opposite sign (the wrong one lands 100s of m off).\n"
    "Without lo or a zone the system is geographic (B, L in degrees, H).\n"
    "geoid=egm96|FILE: its heights are normal heights H, h = H + zeta of the grid\n"
    "(EGM96 from proj-data, or .gtx .ggf GeoTIFF .isg .byn NGS .bin).\n"
    "SYSTEM may also be EPSG:NNNN or @FILE (a WKT or ArcGIS .prj file).\n"
    "Examples: bj54:zone3=37  bj54:lo=111,dx=-6,dy=-110,dz=-48\n"
    "          cgcs2000:lo=114,h0=2000,fn=-3000000  wgs84\n"
    "          cgcs2000:zone3=38,geoid=egm96  EPSG:4526  @parcels.prj\n";

const char kViaHelp[] =
    "A saved transformation (solve --save NAME) or a transformation file: its shift, four "
    "parameters and height fit.";

// Every option object is built whatever the Use; the body decides which ones the parser knows.
ConversionOptions::ConversionOptions(CommandLine& command, const Use& use)
    : command_(command),
      use_(use),
      system_("system",
              QString("Coordinate system: %1 (default bj54), with Lo and the shift options;\n"
                      "or any system as --from takes one (DATUM:KEY=VALUE,…, a saved system's\n"
                      "name, a system file), which then holds its own meridian and shift.")
                  .arg(OptionNames(use.datums)
                           .replace(QStringLiteral("、"), QStringLiteral(", "))
                           .replace(QStringLiteral(" 或 "), QStringLiteral(" or "))),
              "system", "bj54"),
      lo_("lo",
          QString("Central meridian Lo, packed angle: 111.3 is 111°30′ (default %1).")
              .arg(Text(kDefaultLo)),
          "text"),
      zoneWidth_("zone-width", "Instead of --lo: each point on its own 3° or 6° zone's meridian.",
                 "3|6"),
      zonePrefix_("zone-prefix", "Write the zone number in front of Y (3°: L0/3, 6°: (L0+3)/6)."),
      dx_("dx", ShiftHelp("dx", kDefaultShift.dx, kCgcs2000Shift.dx), "text"),
      dy_("dy", ShiftHelp("dy", kDefaultShift.dy, kCgcs2000Shift.dy), "text"),
      dz_("dz", ShiftHelp("dz", kDefaultShift.dz, kCgcs2000Shift.dz), "text"),
      rx_("rx",
          "Seven-parameter rotation about X, arc-seconds, sense per --convention (default 0).",
          "text", Text(kDefaultRotationOrScale)),
      ry_("ry", "Rotation about Y, arc-seconds (default 0).", "text",
          Text(kDefaultRotationOrScale)),
      rz_("rz", "Rotation about Z, arc-seconds (default 0).", "text",
          Text(kDefaultRotationOrScale)),
      ppm_("ppm", "Scale change, parts per million (default 0).", "text",
           Text(kDefaultRotationOrScale)),
      convention_(
          "convention",
          "The rotations' sense: cf, coordinate frame (EPSG 1032, default), or pv,\n"
          "position vector (EPSG 1033; PROJ's +convention=position_vector, WKT's\n"
          "TOWGS84): the same rotation with the opposite sign. TOWGS84 and +towgs84 values\n"
          "are pv; when the source does not say, try both on a known point: the wrong\n"
          "sense lands tens to hundreds of metres off.",
          "cf|pv", "cf"),
      h_("h", use.heightHelp.isEmpty() ? QString() : use.heightHelp.arg(Text(kDefaultH)), "text",
         Text(kDefaultH)),
      output_("o", use.outputHelp, "file"),
      format_("format", use.formatHelp, "format",
              use.formats.empty() ? QString() : use.formats.front()),
      encoding_("encoding",
                "Names in a Shapefile: utf-8 (default) or gbk (older CAD and GIS programs).",
                "encoding", "utf-8"),
      gpxKind_("gpx",
               "Which GPX: legacy (default: the document receivers' desktop programs have read\n"
               "for years, fixed bounds and time) or modern (GPX 1.1 with the points' bounds,\n"
               "the time of writing in UTC, <ele> from H, the symbol Waypoint, and <metadata>\n"
               "naming the coordinate system and shift used).",
               "kind", "legacy"),
      sheet_("sheet", use.sheetHelp, "name"),
      from_("from", "Source system: DATUM[:KEY=VALUE,…], a saved system's name, or a system file.",
            "system"),
      to_("to", "Target system, spelled as --from.", "system"),
      via_("via", use.viaHelp, "name") {
    QCommandLineParser& parser = command.parser();
    // --from is either half of a --from/--to pair or, with layerSystem, the system of a layer that
    // has none, with its own description. systems takes precedence when both flags are set.
    if (use.systems) {
        parser.addOptions({from_, to_});
    } else if (use.layerSystem) {
        from_.setDescription(
            "The system of a GIS layer that carries none (a Shapefile without its .prj):\n"
            "its coordinates are read on it (X north, Y east; or latitude, longitude),\n"
            "spelled as a system (DATUM[:KEY=VALUE,...], EPSG:NNNN, @FILE, a saved name).");
        parser.addOption(from_);
    }
    if (!use.viaHelp.isEmpty()) {
        parser.addOption(via_);
    }
    // The system, meridian, shift, seven-parameter and height options come as one group. The zone
    // options are added only when the Use also allows zones.
    if (use.conversion) {
        parser.addOptions({system_, lo_});
        if (use.zones) {
            parser.addOptions({zoneWidth_, zonePrefix_});
        }
        parser.addOptions({dx_, dy_, dz_, rx_, ry_, rz_, ppm_, convention_, h_});
    }
    if (!use.formats.empty()) {
        parser.addOptions({output_, format_});
    }
    if (use.encoding) {
        parser.addOption(encoding_);
    }
    if (use.gpxKind) {
        parser.addOption(gpxKind_);
    }
    if (!use.sheetHelp.isEmpty()) {
        parser.addOption(sheet_);
    }
}

// Index of the --format value in use_.formats, or formats.size() when it matches none of them. For
// example, with formats {"txt", "csv"} the value "dxf" gives 2, which parse() refuses.
std::size_t ConversionOptions::format() const {
    const QString name = command_.parser().value(format_);
    return static_cast<std::size_t>(std::find(use_.formats.begin(), use_.formats.end(), name) -
                                    use_.formats.begin());
}

// The --format value as typed, unlike format()'s index.
QString ConversionOptions::formatName() const {
    return command_.parser().value(format_);
}

QString ConversionOptions::output() const {
    return command_.parser().value(output_);
}

// Falls back to UTF-8 when the option is not offered or its name is unknown; parse() already
// refuses unknown names.
NameEncoding ConversionOptions::encoding() const {
    return use_.encoding
               ? NameEncodingNamed(command_.parser().value(encoding_)).value_or(NameEncoding::kUtf8)
               : NameEncoding::kUtf8;
}

// Only the exact value "modern" selects modern GPX; parse() refuses anything other than legacy or
// modern.
bool ConversionOptions::modernGpx() const {
    return use_.gpxKind && command_.parser().value(gpxKind_) == "modern";
}

// None unless the option is offered and given; the name is passed on as UTF-8 in a std::string.
std::optional<std::string> ConversionOptions::sheet() const {
    if (use_.sheetHelp.isEmpty() || !command_.parser().isSet(sheet_)) {
        return std::nullopt;
    }
    return command_.parser().value(sheet_).toStdString();
}

bool ConversionOptions::readLayerSystem(std::optional<CoordinateSystem>& system,
                                        int& status) const {
    // The result is cleared first, so every true return without --from leaves no system.
    system.reset();
    if (!use_.layerSystem || !command_.parser().isSet(from_)) {
        return true;
    }
    const QString value = command_.parser().value(from_);
    // Both resolution failures return false with status 2, and a spelling error quotes the value
    // given.
    status = kExitUsage;
    try {
        system = ResolveSystem(value.toStdString());
    } catch (const SystemSpellingError& e) {
        command_.usageError(QString("--from “%1”：%2").arg(value, Text(e.what())));
        return false;
    } catch (const StoreError& e) {
        command_.usageError(QString("--from：%1").arg(Text(e.what())));
        return false;
    }
    return true;
}

bool ConversionOptions::hasSystems() const {
    // True when either --from or --to is set, so readTransformation can refuse one given without
    // the other; hasBothSystems needs both.
    return use_.systems && (command_.parser().isSet(from_) || command_.parser().isSet(to_));
}

bool ConversionOptions::hasBothSystems() const {
    return use_.systems && command_.parser().isSet(from_) && command_.parser().isSet(to_);
}

// --via counts only when the Use offered it.
bool ConversionOptions::hasVia() const {
    return !use_.viaHelp.isEmpty() && command_.parser().isSet(via_);
}

bool ConversionOptions::readTransformation(ConversionSettings& settings, int& status,
                                           bool* backwards) const {
    const QCommandLineParser& parser = command_.parser();
    // Errors in --from/--to are usage errors (2). From --via on, a missing or unreadable
    // transformation or geoid gives status 1.
    status = kExitUsage;
    std::optional<Transformation> chosen;
    if (hasSystems()) {
        if (!parser.isSet(from_) || !parser.isSet(to_)) {
            command_.usageError("--from 和 --to 需要一起给出");
            return false;
        }
        Transformation t;
        // Each pair ties an option to the field it fills, and names().front() names the option in
        // the message.
        for (auto [option, into] : {std::pair{&from_, &t.source}, std::pair{&to_, &t.target}}) {
            const QString value = parser.value(*option);
            try {
                *into = ResolveSystem(value.toStdString());
            } catch (const SystemSpellingError& e) {
                command_.usageError(
                    QString("--%1 “%2”：%3").arg(option->names().front(), value, Text(e.what())));
                return false;
            } catch (const StoreError& e) {
                command_.usageError(
                    QString("--%1：%2").arg(option->names().front(), Text(e.what())));
                return false;
            }
        }
        chosen = t;
    }
    if (hasVia()) {
        status = kExitFailed;
        const QString via = parser.value(via_);
        Transformation saved;
        // --via is accepted either as an existing path or as a usable name with NAME.ini in the
        // transformations folder.
        if (!QFileInfo(via).exists() &&
            !(IsUsableName(via.toStdString()) &&
              QFileInfo(TransformationsFolder() + "/" + via + ".ini").isFile())) {
            command_.error(
                QString("未找到转换“%1”：既没有这个名称的已保存转换，也没有这个文件").arg(via));
            return false;
        }
        try {
            // When both exist, the saved name is read in preference to a file of the same name.
            saved = IsUsableName(via.toStdString()) &&
                            QFileInfo(TransformationsFolder() + "/" + via + ".ini").isFile()
                        ? LoadSavedTransformation(via.toStdString())
                        : ReadTransformationFileAt(via);
        } catch (const StoreError& e) {
            command_.error(Text(e.what()));
            return false;
        }
        if (chosen) {
            const std::string from = PrintSystemSpelling(chosen->source);
            const std::string to = PrintSystemSpelling(chosen->target);
            // Compatibility is checked on printed spellings. For example, a saved bj54 → cgcs2000
            // transformation used with --from cgcs2000 --to bj54 is not forwards. It counts as
            // reversed only when the caller passed `backwards`, and is refused otherwise.
            const bool forwards = PrintSystemSpelling(saved.source) == from &&
                                  PrintSystemSpelling(saved.target) == to;
            const bool reversed = backwards != nullptr && PrintSystemSpelling(saved.source) == to &&
                                  PrintSystemSpelling(saved.target) == from;
            if (!forwards && !reversed) {
                command_.error(QString("转换“%1”用于 %2 → %3，不能用于 %4 → %5")
                                   .arg(via, Text(PrintSystemSpelling(saved.source)),
                                        Text(PrintSystemSpelling(saved.target)), Text(from),
                                        Text(to)));
                return false;
            }
            // The systems as named here (a saved system keeps its name).
            saved.source = reversed ? chosen->target : chosen->source;
            saved.target = reversed ? chosen->source : chosen->target;
            // Where source and target print alike, forwards and reversed both hold, and forwards
            // wins.
            if (backwards != nullptr) {
                *backwards = reversed && !forwards;
            }
        }
        // With --via, the saved transformation is the one used, whether or not --from/--to were
        // given.
        chosen = saved;
    }
    // Each height model is read (and checked) when it is named.
    if (chosen) {
        for (const GeoidModel* geoid :
             {&chosen->source.geoid, &chosen->target.geoid, &chosen->local.geoid}) {
            try {
                if (geoid->present()) {
                    // Grid() is called only for its check; a GeoidError returns false with status
                    // 1.
                    geoid->Grid();
                }
            } catch (const GeoidError& e) {
                status = kExitFailed;
                command_.error(Text(e.what()));
                return false;
            }
        }
    }
    // None when neither --from/--to nor --via was given.
    settings.transformation = chosen;
    status = -1;
    return true;
}

std::optional<ConversionSettings> ConversionOptions::parse(int& status) const {
    // A non-negative status ends the command: either help or version was shown (0) or there was a
    // usage error (2).
    status = command_.parse();
    if (status >= 0) {
        return std::nullopt;
    }
    const QCommandLineParser& parser = command_.parser();
    status = kExitUsage;
    // The list of valid formats in the message is joined the same way OptionNames joins datums.
    if (!use_.formats.empty() && format() == use_.formats.size()) {
        QString names;
        for (std::size_t i = 0; i < use_.formats.size(); ++i) {
            names += i == 0                         ? QString()
                     : i + 1 == use_.formats.size() ? QStringLiteral(" 或 ")
                                                    : QStringLiteral("、");
            names += use_.formats[i];
        }
        command_.usageError(
            QString("未知的格式 --format “%1”（应为 %2）").arg(parser.value(format_), names));
        return std::nullopt;
    }
    if (use_.gpxKind) {
        const QString kind = parser.value(gpxKind_);
        if (kind != "legacy" && kind != "modern") {
            command_.usageError(
                QString("未知的GPX种类 --gpx “%1”（应为 legacy 或 modern）").arg(kind));
            return std::nullopt;
        }
    }
    // NameEncodingNamed returning none marks an unknown encoding.
    if (use_.encoding && !NameEncodingNamed(parser.value(encoding_))) {
        command_.usageError(QString("未知的编码 --encoding “%1”（应为 utf-8 或 gbk）")
                                .arg(parser.value(encoding_)));
        return std::nullopt;
    }
    // Commands without conversion options get the default settings unchanged.
    if (!use_.conversion) {
        status = -1;
        return DefaultConversionSettings();
    }
    const QString systemName = parser.value(system_);
    // A bare datum option is tried first; anything else is resolved as a spelling, a saved name or
    // a system file.
    const std::optional<Datum> datum = DatumFromOption(systemName.toStdString());
    // Beside a datum, any system as --from takes one: a spelling
    // (bj54:lo=111,dx=…), a saved system, a system file.
    std::optional<CoordinateSystem> spelled;
    if (!datum) {
        try {
            spelled = ResolveSystem(systemName.toStdString());
        } catch (const SystemSpellingError& e) {
            command_.usageError(QString("--system “%1”：%2").arg(systemName, Text(e.what())));
            return std::nullopt;
        } catch (const StoreError& e) {
            if (systemName.contains(u':')) {
                command_.usageError(QString("--system：%1").arg(Text(e.what())));
                return std::nullopt;
            }
        }
    }
    // Refused: a value that resolved to nothing, or a datum this command does not offer.
    if ((!datum && !spelled) ||
        (datum && std::find(use_.datums.begin(), use_.datums.end(), *datum) == use_.datums.end())) {
        command_.usageError(QString("未知的坐标系 --system “%1”（应为 %2，或坐标系的写法、"
                                    "已保存坐标系的名称、坐标系文件）")
                                .arg(systemName, OptionNames(use_.datums)));
        return std::nullopt;
    }
    ConversionSettings settings = DefaultConversionSettings();
    // A spelling without its own datum is counted as cgcs2000.
    settings.datum = datum ? *datum : spelled->datum.value_or(Datum::kCgcs2000);
    settings.system = spelled;
    // --lo and --zone-width both choose the meridian, so giving both is refused.
    if (use_.zones && parser.isSet(lo_) && parser.isSet(zoneWidth_)) {
        command_.usageError("--lo 与 --zone-width 不能同时使用");
        return std::nullopt;
    }
    if (use_.zones && parser.isSet(zoneWidth_)) {
        const QString width = parser.value(zoneWidth_);
        if (width != "3" && width != "6") {
            command_.usageError("--zone-width 应为 3 或 6，而不是“" + width + "”");
            return std::nullopt;
        }
        settings.meridian = width == "6" ? MeridianChoice::kZone6 : MeridianChoice::kZone3;
    }
    // --zone-prefix counts only where zones are offered.
    settings.zonePrefix = use_.zones && parser.isSet(zonePrefix_);
    // Lo and h stay as text here. h is always taken, using its default when not given.
    if (parser.isSet(lo_)) {
        settings.lo = parser.value(lo_).toStdString();
    }
    settings.h = parser.value(h_).toStdString();
    TypedShift& shift = settings.typedShiftOf(*datum);
    // Only the translations given overwrite the datum's shift text; the rest keep their defaults.
    if (parser.isSet(dx_))
        shift.dx = parser.value(dx_).toStdString();
    if (parser.isSet(dy_))
        shift.dy = parser.value(dy_).toStdString();
    if (parser.isSet(dz_))
        shift.dz = parser.value(dz_).toStdString();

    // Rotations and scale: seven parameters in force when any is not 0.
    status = kExitFailed;
    // An unreadable rotation or scale value gives status 1, with the run's own message.
    SevenParameters seven;
    const std::pair<const QCommandLineOption*, double*> rest[] = {
        {&rx_, &seven.rx}, {&ry_, &seven.ry}, {&rz_, &seven.rz}, {&ppm_, &seven.ppm}};
    // Read with the run's reading and ranges (run/parameter_check), so that
    // both directions refuse the same values in the same words.
    for (const auto& [option, into] : rest) {
        // The option's long name serves as the label: rx, ry, rz or ppm.
        const std::string label = option->names().front().toStdString();
        const std::string text = parser.value(*option).toStdString();
        const ParameterReading read = ReadParameter(label, text);
        if (!read.value) {
            command_.error(QString::fromStdString(ParameterMessage(label, text, read)));
            return std::nullopt;
        }
        *into = *read.value;
    }
    const QString convention = parser.value(convention_);
    // pv rotations are negated into the cf sense, so --rx 0.5 --convention pv holds rx = -0.5; ppm
    // is not affected.
    if (convention == "pv") {
        // Held in the coordinate-frame sense everywhere.
        seven.rx = -seven.rx;
        seven.ry = -seven.ry;
        seven.rz = -seven.rz;
    } else if (convention != "cf") {
        command_.usageError(QString("--convention 应为 cf（坐标框架）或 pv（位置向量），而不是“%1”")
                                .arg(convention));
        // An unknown convention is a usage error, so the status set for parameter values is
        // replaced by 2.
        status = kExitUsage;
        return std::nullopt;
    }
    // When IsThreeParameter() is false, dx, dy and dz are read as numbers now, from the shift text
    // whether given or default, and a bad one gives status 1.
    if (!seven.IsThreeParameter()) {
        const std::pair<const char*, const std::string*> translations[] = {
            {"dx", &shift.dx}, {"dy", &shift.dy}, {"dz", &shift.dz}};
        double* const into[] = {&seven.dx, &seven.dy, &seven.dz};
        for (int i = 0; i < 3; ++i) {
            const ParameterReading read =
                ReadParameter(translations[i].first, *translations[i].second);
            if (!read.value) {
                command_.error(QString::fromStdString(
                    ParameterMessage(translations[i].first, *translations[i].second, read)));
                return std::nullopt;
            }
            *into[i] = *read.value;
        }
        // The seven parameters become the settings' solved shift for this datum.
        settings.solvedShift = Shift{*datum, seven};
    }
    // -1: go on with these settings.
    status = -1;
    return settings;
}

}  // namespace wayfrel
