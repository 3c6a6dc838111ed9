#include "system_editor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <charconv>
#include <cmath>

#include "formats/system_import.h"
#include "io/saved_store.h"
#include "text/system_spelling.h"
#include "ui/common/dialogs.h"
#include "ui/common/screen_fit.h"
#include "ui_system_editor.h"

namespace wayfrel {
namespace {

QString Number(double value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
    return QString::fromLatin1(text, end - text);
}

// Degrees to the packed text of the Lo field (as the spelling prints it).
QString PackedText(double degrees) {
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
    for (const char* datum : {"bj54", "xa80", "cgcs2000", "wgs84", "custom"}) {
        ui_->datumBox->addItem(QString::fromLatin1(datum));
    }
    connect(ui_->buttonBox, &QDialogButtonBox::accepted, this, &SystemEditor::acceptFields);
    connect(ui_->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui_->datumBox, &QComboBox::currentTextChanged, this, [this] {
        const std::optional<Datum> datum =
            DatumFromOption(ui_->datumBox->currentText().toStdString());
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
    connect(ui_->copyWktButton, &QPushButton::clicked, this, [this] { copyDefinition(true); });
    connect(ui_->copyProjButton, &QPushButton::clicked, this, [this] { copyDefinition(false); });
    showSystem(ParseSystemSpelling("cgcs2000:lo=114"));
}

SystemEditor::~SystemEditor() = default;

void SystemEditor::updateEnabled() {
    const bool custom = ui_->datumBox->currentText() == QLatin1String("custom");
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
    ui_->datumBox->setCurrentText(datum);
    const SystemEllipsoid e = EllipsoidOf(system);
    ui_->aEdit->setText(Number(e.a));
    ui_->rfEdit->setText(Number(e.inverseFlattening));
    ui_->projectedBox->setChecked(!system.IsGeographic());
    const GaussKrugerProjection p = system.projection.value_or(GaussKrugerProjection{});
    ui_->loEdit->setText(system.projection ? PackedText(p.centralMeridian) : QString());
    ui_->k0Edit->setText(Number(p.k0));
    ui_->feEdit->setText(Number(p.falseEasting));
    ui_->fnEdit->setText(Number(p.falseNorthing));
    ui_->h0Edit->setText(Number(p.projectionHeight));
    ui_->prefixBox->setChecked(p.zonePrefix != 0);
    const SevenParameters& s = system.toWgs84;
    ui_->dxEdit->setText(Number(s.dx));
    ui_->dyEdit->setText(Number(s.dy));
    ui_->dzEdit->setText(Number(s.dz));
    ui_->rxEdit->setText(Number(s.rx));
    ui_->ryEdit->setText(Number(s.ry));
    ui_->rzEdit->setText(Number(s.rz));
    ui_->ppmEdit->setText(Number(s.ppm));
    ui_->geoidEdit->setText(QString::fromStdString(system.geoid.spelling));
    ui_->errorLabel->clear();
    updateEnabled();
}

void SystemEditor::importFile() {
    const QString path = CurrentDialogs().askOpenFileName(
        this, QStringLiteral("导入坐标系"),
        QStringLiteral("坐标系文件 (*.prj *.wkt *.txt);;所有文件 (*)"));
    if (path.isEmpty()) {
        return;
    }
    try {
        const QString name = ui_->nameEdit->text();
        std::string spelling = path.toStdString();
        spelling.insert(0, 1, '@');  // a file, as --from @FILE takes it
        showSystem(ImportSystem(spelling));
        ui_->nameEdit->setText(name);
    } catch (const SystemImportError& e) {
        ui_->errorLabel->setText(QString::fromUtf8(e.what()));
    }
}

void SystemEditor::copyDefinition(bool wkt) {
    const std::optional<CoordinateSystem> system = fieldsSystem();
    if (!system) {
        return;
    }
    try {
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
    if (!name.isEmpty()) {
        try {
            SaveSystem({name.toStdString(), system});
        } catch (const StoreError& e) {
            ui_->errorLabel->setText(QStringLiteral("名称：") + QString::fromUtf8(e.what()));
            return;
        }
        chosenText_ = name;
        system.name = name.toStdString();
    } else {
        chosenText_ = QString::fromStdString(PrintSystemSpelling(system));
    }
    chosenSystem_ = system;
    accept();
}

std::optional<CoordinateSystem> SystemEditor::fieldsSystem() {
    // The fields become one spelling, so the window checks exactly what the
    // commands and the saved files check.
    const QString datum = ui_->datumBox->currentText();
    QStringList items;
    const auto field = [](const QLineEdit* edit) { return edit->text().trimmed(); };
    if (datum == QLatin1String("custom")) {
        items << "a=" + field(ui_->aEdit) << "rf=" + field(ui_->rfEdit);
    }
    if (ui_->projectedBox->isChecked()) {
        const QString lo = field(ui_->loEdit);
        bool zone = false;
        if (ui_->prefixBox->isChecked()) {
            // The prefix needs a standard zone: the meridian's 3° zone, else its 6° one.
            const double degrees = lo.toDouble(&zone);
            zone = zone && degrees == std::floor(degrees);
            if (zone && std::fmod(degrees, 3.0) == 0.0) {
                items << QString("zone3=%1").arg(int(degrees) / 3);
            } else if (zone && std::fmod(degrees + 3.0, 6.0) == 0.0) {
                items << QString("zone6=%1").arg((int(degrees) + 3) / 6);
            } else {
                zone = false;
            }
            if (!zone) {
                ui_->errorLabel->setText(QString("中央子午线 Lo：%1° 不是标准3°或6°带的中央子午线，"
                                                 "不能加带号")
                                             .arg(lo));
                return std::nullopt;
            }
        }
        if (!zone) {
            items << "lo=" + lo;
        }
        items << "k0=" + field(ui_->k0Edit) << "fe=" + field(ui_->feEdit)
              << "fn=" + field(ui_->fnEdit) << "h0=" + field(ui_->h0Edit);
    }
    items << "dx=" + field(ui_->dxEdit) << "dy=" + field(ui_->dyEdit) << "dz=" + field(ui_->dzEdit)
          << "rx=" + field(ui_->rxEdit) << "ry=" + field(ui_->ryEdit) << "rz=" + field(ui_->rzEdit)
          << "ppm=" + field(ui_->ppmEdit);
    if (!field(ui_->geoidEdit).isEmpty()) {
        items << "geoid=" + field(ui_->geoidEdit);
    }
    const QString spelling = datum + ":" + items.join(',');
    CoordinateSystem system;
    try {
        system = ParseSystemSpelling(spelling.toStdString());
    } catch (const SystemSpellingError& e) {
        QString label = QStringLiteral("基准");
        if (!e.key().empty()) {
            const QLabel* named =
                findChild<QLabel*>(QString::fromStdString(e.key()) + QStringLiteral("Label"));
            if (named != nullptr) {
                label = named->text().chopped(1);  // without "："
            }
            ui_->errorLabel->setText(label + "：" + QString::fromUtf8(e.what()));
        }
        return std::nullopt;
    }
    return system;
}

}  // namespace wayfrel
