/*
 * Implements the dialog that edits one coordinate system through form fields. showSystem writes a
 * system into the fields. fieldsSystem turns the enabled fields into one spelling and parses it
 * back with ParseSystemSpelling, so the spelling's checks apply here too. acceptFields and
 * copyDefinition both start from fieldsSystem, and every refusal goes through refuse, which writes
 * the error line and focuses the field. The datum list and the projected box decide which fields
 * are enabled, and disabled fields are left out of both the number check and the spelling.
 */
#include "system_editor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <charconv>
#include <cmath>
#include <utility>

#include "formats/system_import.h"
#include "geoid_file_choice.h"
#include "io/saved_store.h"
#include "text/number_field.h"
#include "text/system_spelling.h"
#include "ui/common/dialogs.h"
#include "ui/common/screen_fit.h"
#include "ui/help/help_host.h"
#include "ui_system_editor.h"

namespace wayfrel {
namespace {

// to_chars in fixed form writes '.' whatever the locale, with the shortest digits that read back
// to the same double: 6378137.0 gives "6378137" and 0.5 gives "0.5".
QString Number(double value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
    return QString::fromLatin1(text, end - text);
}

// Degrees to the packed text of the Lo field (as the spelling prints it).
QString PackedText(double degrees) {
    // A throwaway system carries only the meridian. Its printed spelling is cut after "lo=", so
    // the field shows the meridian exactly as a spelling writes it, and fieldsSystem can put it
    // back unchanged.
    CoordinateSystem s = StandardSystem(Datum::kBeijing1954);
    s.projection = GaussKrugerProjection{};
    s.projection->centralMeridian = degrees;
    const std::string spelled = PrintSystemSpelling(s);
    return QString::fromStdString(spelled.substr(spelled.find("lo=") + 3));
}

}  // namespace

SystemEditor::SystemEditor(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::SystemEditor>()) {
    ui_->setupUi(this);
    // Taller than a small screen at scale 2: it scrolls there, so that 确定
    // and 取消 can be reached.
    KeepOnScreen(*this);
    // Chinese names shown; the spelling's codes kept as the items' data.
    for (const auto& [shown, code] :
         {std::pair{"北京54", "bj54"}, std::pair{"西安80", "xa80"},
          std::pair{"CGCS2000", "cgcs2000"}, std::pair{"WGS-84", "wgs84"},
          std::pair{"自定义椭球", "custom"}}) {
        // The code in each item's data is what datumCode() returns and what the spelling starts
        // with; showSystem finds the item by it.
        ui_->datumBox->addItem(QString::fromUtf8(shown), QString::fromLatin1(code));
    }
    OpenHelpOnF1(*this, help::Section::kSystemEditor);
    // OK goes to acceptFields rather than to accept, so a refused field keeps the dialog open.
    connect(ui_->buttonBox, &QDialogButtonBox::accepted, this, &SystemEditor::acceptFields);
    connect(ui_->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui_->datumBox, &QComboBox::currentIndexChanged, this, [this] {
        const std::optional<Datum> datum = DatumFromOption(datumCode().toStdString());
        // "custom" gives no Datum, so a, 1/f and the shift keep what is typed in them.
        if (datum) {  // a datum's ellipsoid and starting shift
            const CoordinateSystem s = StandardSystem(*datum);
            ui_->aEdit->setText(Number(s.semiMajorAxis));
            ui_->rfEdit->setText(Number(s.inverseFlattening));
            ui_->dxEdit->setText(Number(s.toWgs84.dx));
            ui_->dyEdit->setText(Number(s.toWgs84.dy));
            ui_->dzEdit->setText(Number(s.toWgs84.dz));
        }
        updateEnabled();
    });
    connect(ui_->projectedBox, &QCheckBox::toggled, this, &SystemEditor::updateEnabled);
    connect(ui_->importButton, &QPushButton::clicked, this, &SystemEditor::importFile);
    connect(ui_->geoidButton, &QPushButton::clicked, this, [this] {
        const QString path = AskGeoidFile(this, QStringLiteral("高程异常模型"));
        if (!path.isEmpty()) {
            ui_->geoidEdit->setText(path);
            ui_->errorLabel->clear();
        }
    });
    connect(ui_->copyWktButton, &QPushButton::clicked, this, [this] { copyDefinition(true); });
    connect(ui_->copyProjButton, &QPushButton::clicked, this, [this] { copyDefinition(false); });
    // Done after the connections, so choosing this datum also runs the datum lambda and
    // updateEnabled.
    showSystem(ParseSystemSpelling("cgcs2000:lo=114"));
}

SystemEditor::~SystemEditor() = default;

void SystemEditor::updateEnabled() {
    // a and 1/f are editable only for a custom ellipsoid, and the projection fields only for a
    // projected system.
    const bool custom = datumCode() == QLatin1String("custom");
    ui_->aEdit->setEnabled(custom);
    ui_->rfEdit->setEnabled(custom);
    const bool projected = ui_->projectedBox->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(ui_->loEdit), static_cast<QWidget*>(ui_->k0Edit),
                       static_cast<QWidget*>(ui_->feEdit), static_cast<QWidget*>(ui_->fnEdit),
                       static_cast<QWidget*>(ui_->h0Edit), static_cast<QWidget*>(ui_->prefixBox)}) {
        w->setEnabled(projected);
    }
}

void SystemEditor::showSystem(const CoordinateSystem& system) {
    ui_->nameEdit->setText(QString::fromStdString(system.name));
    const QString datum = system.datum
                              ? QString::fromLatin1(DatumInfoOf(*system.datum).option.data(),
                                                    DatumInfoOf(*system.datum).option.size())
                              : QStringLiteral("custom");
    // Setting the datum runs the datum lambda, which fills a, 1/f and dx–dz from the standard
    // system. The lines below then overwrite them with this system's own values, so this step must
    // come first.
    ui_->datumBox->setCurrentIndex(ui_->datumBox->findData(datum));
    const SystemEllipsoid e = EllipsoidOf(system);
    ui_->aEdit->setText(Number(e.a));
    ui_->rfEdit->setText(Number(e.inverseFlattening));
    ui_->projectedBox->setChecked(!system.IsGeographic());
    // A geographic system has no projection: Lo stays empty, and the other projection fields show
    // the defaults of GaussKrugerProjection, disabled by updateEnabled.
    const GaussKrugerProjection p = system.projection.value_or(GaussKrugerProjection{});
    ui_->loEdit->setText(system.projection ? PackedText(p.centralMeridian) : QString());
    ui_->k0Edit->setText(Number(p.k0));
    ui_->feEdit->setText(Number(p.falseEasting));
    ui_->fnEdit->setText(Number(p.falseNorthing));
    ui_->h0Edit->setText(Number(p.projectionHeight));
    ui_->prefixBox->setChecked(p.zonePrefix != 0);
    // The rotations as the user gave them: in the sense the system was spelled in.
    SevenParameters s = system.toWgs84;
    // For a position-vector system the stored signs are flipped back: a stored rx of 1.5 shows as
    // −1.5 with convention index 1. fieldsSystem then writes conv=pv, so the spelling knows which
    // sense the fields are in.
    if (system.positionVector) {
        s.rx = -s.rx;
        s.ry = -s.ry;
        s.rz = -s.rz;
    }
    ui_->convBox->setCurrentIndex(system.positionVector ? 1 : 0);
    ui_->dxEdit->setText(Number(s.dx));
    ui_->dyEdit->setText(Number(s.dy));
    ui_->dzEdit->setText(Number(s.dz));
    ui_->rxEdit->setText(Number(s.rx));
    ui_->ryEdit->setText(Number(s.ry));
    ui_->rzEdit->setText(Number(s.rz));
    ui_->ppmEdit->setText(Number(s.ppm));
    ui_->geoidEdit->setText(QString::fromStdString(system.geoid.spelling));
    // A saved system whose grid has gone says so when it is opened.
    ui_->errorLabel->setText(GeoidProblem(system.geoid.spelling));
    updateEnabled();
}

QString SystemEditor::datumCode() const {
    return ui_->datumBox->currentData().toString();
}

void SystemEditor::refuse(const QString& message, QLineEdit* field) {
    ui_->errorLabel->setText(message);
    // In view, also when the dialog scrolls on a small screen: the field to
    // correct takes the focus with its text selected.
    for (QWidget* up = ui_->errorLabel->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(ui_->errorLabel);
            if (field != nullptr) {
                scroll->ensureWidgetVisible(field);
            }
            break;
        }
    }
    if (field != nullptr) {
        field->setFocus();
        field->selectAll();
    }
}

void SystemEditor::importFile() {
    const QString path = CurrentDialogs().askOpenFileName(
        this, QStringLiteral("导入坐标系"),
        QStringLiteral("坐标系文件 (*.prj *.wkt *.txt);;所有文件 (*)"));
    if (path.isEmpty()) {
        return;
    }
    try {
        // Kept across the import, because showSystem writes the imported system's name into the
        // field.
        const QString name = ui_->nameEdit->text();
        std::string spelling = path.toStdString();
        // "/data/a.prj" becomes "@/data/a.prj".
        spelling.insert(0, 1, '@');  // a file, as --from @FILE takes it
        showSystem(ImportSystem(spelling));
        ui_->nameEdit->setText(name);
    } catch (const SystemImportError& e) {
        // On failure the fields stay as they were; only the error line changes.
        ui_->errorLabel->setText(QString::fromUtf8(e.what()));
    }
}

void SystemEditor::copyDefinition(bool wkt) {
    const std::optional<CoordinateSystem> system = fieldsSystem();
    // fieldsSystem has already shown the bad field, so nothing is copied and nothing more is
    // shown.
    if (!system) {
        return;
    }
    try {
        // An error thrown while writing WKT or PROJ goes to the error line; success clears any
        // older message.
        const std::string text = wkt ? SystemWkt2(*system) : SystemProjString(*system);
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
        ui_->errorLabel->clear();
    } catch (const std::runtime_error& e) {
        ui_->errorLabel->setText(QString::fromUtf8(e.what()));
    }
}

void SystemEditor::acceptFields() {
    const std::optional<CoordinateSystem> fields = fieldsSystem();
    if (!fields) {
        return;
    }
    CoordinateSystem system = *fields;
    const QString name = ui_->nameEdit->text().trimmed();
    // With a name the system is saved first. If the store refuses, its message is shown at the
    // name field, the dialog stays open and nothing is accepted.
    if (!name.isEmpty()) {
        try {
            SaveSystem({name.toStdString(), system});
        } catch (const StoreError& e) {
            refuse(QStringLiteral("名称：") + QString::fromUtf8(e.what()), ui_->nameEdit);
            return;
        }
        chosenText_ = name;
        system.name = name.toStdString();
    } else {
        // Without a name nothing is saved, and the system is passed on as its spelling.
        chosenText_ = QString::fromStdString(PrintSystemSpelling(system));
    }
    chosenSystem_ = system;
    // accept() emits accepted; SystemChoice and TransformWindow then read chosenSystem() and
    // chosenText().
    accept();
}

std::optional<CoordinateSystem> SystemEditor::fieldsSystem() {
    // The fields become one spelling, so the window checks exactly what the
    // commands and the saved files check.
    const QString datum = datumCode();
    QStringList items;
    const auto field = [](const QLineEdit* edit) { return edit->text().trimmed(); };
    // Each number field read first, so that a bad one is named (the
    // spelling's commas would split "1,5" into two items).
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        if (edit == ui_->nameEdit || edit == ui_->geoidEdit || !edit->isEnabled()) {
            continue;
        }
        if (!ReadNumberField(PlainNumberText(field(edit).toStdString()))) {
            QString name = edit->objectName();
            name.chop(4);  // "dxEdit" → "dx"
            // The label shares the field's stem (dxEdit → dxLabel); its text loses its last
            // character, the colon, before going into the message.
            const QLabel* label = findChild<QLabel*>(name + QStringLiteral("Label"));
            const QString text = field(edit);
            // "1,5" in dx gives the label's name, “1,5”不是数字, and the hint to use "." as the
            // decimal point.
            refuse(QStringLiteral("%1：“%2”不是数字%3")
                       .arg(label ? label->text().chopped(1) : name, text,
                            text.contains(u',') ? QStringLiteral("（小数点请用“.”）") : QString()),
                   edit);
            return std::nullopt;
        }
    }
    if (datum == QLatin1String("custom")) {
        // Only a custom ellipsoid spells a and rf; a named datum brings its own.
        items << "a=" + field(ui_->aEdit) << "rf=" + field(ui_->rfEdit);
    }
    if (ui_->projectedBox->isChecked()) {
        const QString lo = field(ui_->loEdit);
        bool zone = false;
        if (ui_->prefixBox->isChecked()) {
            // The prefix needs a standard zone: the meridian's 3° zone, else its 6° one.
            const double degrees = lo.toDouble(&zone);
            // Only whole degrees pass: 114.5 is refused below.
            zone = zone && degrees == std::floor(degrees);
            if (zone && std::fmod(degrees, 3.0) == 0.0) {
                // A multiple of 3 becomes its 3° zone number: 114 → zone3=38, which has the same
                // meridian as lo=114.
                items << QString("zone3=%1").arg(int(degrees) / 3);
            } else if (zone && std::fmod(degrees + 3.0, 6.0) == 0.0) {
                items << QString("zone6=%1").arg((int(degrees) + 3) / 6);
            } else {
                zone = false;
            }
            if (!zone) {
                refuse(QString("中央子午线 Lo：%1° 不是标准3°或6°带的中央子午线，"
                               "不能加带号")
                           .arg(lo),
                       ui_->loEdit);
                return std::nullopt;
            }
        }
        // Without the prefix, Lo goes in as lo= with its text as typed.
        if (!zone) {
            items << "lo=" + lo;
        }
        items << "k0=" + field(ui_->k0Edit) << "fe=" + field(ui_->feEdit)
              << "fn=" + field(ui_->fnEdit) << "h0=" + field(ui_->h0Edit);
    }
    items << "dx=" + field(ui_->dxEdit) << "dy=" + field(ui_->dyEdit) << "dz=" + field(ui_->dzEdit)
          << "rx=" + field(ui_->rxEdit) << "ry=" + field(ui_->ryEdit) << "rz=" + field(ui_->rzEdit)
          << "ppm=" + field(ui_->ppmEdit)
          << (ui_->convBox->currentIndex() == 1 ? QStringLiteral("conv=pv")
                                                : QStringLiteral("conv=cf"));
    if (!field(ui_->geoidEdit).isEmpty()) {
        items << "geoid=" + field(ui_->geoidEdit);
    }
    // The datum code leads, then the items in the order added, e.g. "cgcs2000:lo=114,k0=…".
    const QString spelling = datum + ":" + items.join(',');
    CoordinateSystem system;
    try {
        system = ParseSystemSpelling(spelling.toStdString());
    } catch (const SystemSpellingError& e) {
        QString label = QStringLiteral("基准");
        QLineEdit* edit = nullptr;
        // A key names the item that failed, and its label and field share the key's stem ("k0" →
        // k0Label, k0Edit). With no key, the message goes under 基准 and no field takes the focus.
        if (!e.key().empty()) {
            const QString key = QString::fromStdString(e.key());
            const QLabel* named = findChild<QLabel*>(key + QStringLiteral("Label"));
            if (named != nullptr) {
                label = named->text().chopped(1);  // without "："
            }
            edit = findChild<QLineEdit*>(key + QStringLiteral("Edit"));
        }
        refuse(label + "：" + QString::fromUtf8(e.what()), edit);
        return std::nullopt;
    }
    // The grid is read when it is named, as the commands read it before a run.
    if (const QString problem = GeoidProblem(system.geoid.spelling); !problem.isEmpty()) {
        // A grid that reports a problem is refused, so OK never saves a system whose grid does not
        // read.
        refuse(ui_->geoidLabel->text() + problem, ui_->geoidEdit);
        return std::nullopt;
    }
    return system;
}

}  // namespace wayfrel
