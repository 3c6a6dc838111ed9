/*
 * Builds a labelled combo box of coordinate systems with an edit button, and keeps its items in
 * step with the saved store. Every listing goes through fill, which rebuilds systems_ (item i + 1
 * holds systems_[i]) with the box's signals blocked. So setSystem, reload and the editor's accept
 * emit changed() themselves, while an index change made outside fill reaches changed() through
 * currentIndexChanged. An in-force text, when set, is appended after the systems and greys the
 * controls. The edit button opens one SystemEditor at a time, and what it accepts goes back
 * through fill.
 */
#include "system_choice.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "io/saved_store.h"
#include "io/store_changes.h"
#include "system_editor.h"
#include "text/system_spelling.h"

namespace wayfrel {
namespace {

// A system with a name is listed by it; one without a name by its spelling, e.g. "bj54:zone3=38".
QString Listed(const CoordinateSystem& system) {
    return QString::fromStdString(system.name.empty() ? PrintSystemSpelling(system) : system.name);
}

}  // namespace

// Built once on first call and returned by reference; TransformWindow lists the same spellings in
// both of its boxes.
const std::vector<std::string>& PresetSpellings() {
    static const std::vector<std::string> presets = {
        "bj54:zone3=38", "bj54:zone6=20",     "xa80:zone3=38",
        "xa80:zone6=20", "cgcs2000:zone3=38", "cgcs2000:zone6=20",
        "bj54:lo=111",   "cgcs2000:lo=114",   "wgs84"};
    return presets;
}

SystemChoice::SystemChoice(QWidget* parent, const Setup& setup) : QWidget(parent), setup_(setup) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    auto* label = new QLabel(setup_.label, this);
    combo_ = new QComboBox(this);
    combo_->setObjectName(setup_.comboName);
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo_->setMinimumContentsLength(10);
    label->setBuddy(combo_);
    editButton_ = new QPushButton(QStringLiteral("新建/编辑…"), this);
    editButton_->setObjectName(setup_.editName);
    editButton_->setToolTip(
        QStringLiteral("在坐标系编辑器中新建一个坐标系，或修改所选的坐标系；"
                       "填写名称即保存，可在此处和“坐标转换”中选用"));
    layout->addWidget(label);
    layout->addWidget(combo_);
    layout->addWidget(editButton_);
    // Filled before the index signal is connected, and fill blocks that signal anyway, so building
    // the list emits no changed().
    fill(std::nullopt);
    connect(combo_, &QComboBox::currentIndexChanged, this, [this] {
        showChoice();
        emit changed();
    });
    connect(editButton_, &QPushButton::clicked, this, &SystemChoice::editSystem);
    connect(&StoreChanges::Instance(), &StoreChanges::systemsChanged, this, &SystemChoice::reload);
}

std::optional<CoordinateSystem> SystemChoice::system() const {
    // Item 0 is the built-in entry, and any index past systems_ is the in-force text; both give
    // none. With nine presets and two saved systems, items 1–11 are systems and item 12 would be
    // the in-force text.
    const int index = combo_->currentIndex();
    if (index <= 0 || static_cast<std::size_t>(index) > systems_.size()) {
        return std::nullopt;
    }
    return systems_[static_cast<std::size_t>(index - 1)];
}

void SystemChoice::setSystem(const std::optional<CoordinateSystem>& system) {
    // An equal system returns before fill, so setting the same choice again emits nothing; fill
    // itself is silent, hence the explicit emit.
    if (system == this->system()) {
        return;
    }
    fill(system);
    emit changed();
}

void SystemChoice::showInForce(const QString& text) {
    if (text == inForce_) {
        return;
    }
    // While a text is in force system() is none, so changing or clearing the text refills with
    // nothing kept, and the list comes back on the first entry.
    inForce_ = text;
    fill(system());
}

void SystemChoice::reload() {
    // Kept by value: fill matches a saved system by name, so a system whose file was rewritten
    // comes back with its new fields, compares unequal, and changed() tells the window.
    const std::optional<CoordinateSystem> keep = system();
    fill(keep);
    if (keep != system()) {
        emit changed();
    }
}

void SystemChoice::fill(const std::optional<CoordinateSystem>& keep) {
    // Without the blocker, clear() and each addItem would move the index and emit changed() for
    // every intermediate choice.
    const QSignalBlocker quiet(combo_);
    systems_.clear();
    combo_->clear();
    combo_->addItem(setup_.firstEntry);
    combo_->setItemData(0, setup_.firstTip, Qt::ToolTipRole);
    int chosen = 0;
    for (const std::string& spelling : setup_.presets) {
        systems_.push_back(ParseSystemSpelling(spelling));
        // Presets are matched by the whole system and saved ones below by name; a later match
        // overwrites chosen.
        if (keep && *keep == systems_.back()) {
            chosen = static_cast<int>(systems_.size());
        }
    }
    for (const std::string& name : SavedSystemNames()) {
        try {
            // The store's definition, also for the one chosen: a system
            // edited anywhere is the same system in every window.
            CoordinateSystem saved = LoadSavedSystem(name).system;
            saved.name = name;
            systems_.push_back(std::move(saved));
        } catch (const StoreError&) {
            continue;  // a broken file is named when it is chosen elsewhere
        }
        if (keep && keep->name == name) {
            chosen = static_cast<int>(systems_.size());
        }
    }
    // Nothing listed matched, so the kept system is appended and stays chosen, e.g. a spelling the
    // editor accepted without a name.
    if (keep && chosen == 0) {
        systems_.push_back(*keep);  // unsaved, or its file gone
        chosen = static_cast<int>(systems_.size());
    }
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        combo_->addItem(Listed(systems_[i]));
        // The tooltip always carries the spelling, even where the item shows a name; showChoice
        // copies the current item's tooltip onto the box.
        combo_->setItemData(static_cast<int>(i + 1),
                            QString::fromStdString(PrintSystemSpelling(systems_[i])),
                            Qt::ToolTipRole);
    }
    if (!inForce_.isEmpty()) {
        // After the systems, so that system() finds none for it.
        combo_->addItem(inForce_);
        combo_->setItemData(combo_->count() - 1, inForce_, Qt::ToolTipRole);
        chosen = combo_->count() - 1;
    }
    combo_->setCurrentIndex(chosen);
    combo_->setEnabled(inForce_.isEmpty());
    editButton_->setEnabled(inForce_.isEmpty());
    showChoice();
}

void SystemChoice::showChoice() {
    combo_->setToolTip(combo_->itemData(combo_->currentIndex(), Qt::ToolTipRole).toString());
}

void SystemChoice::editSystem() {
    // editor_ is a QPointer and the editor deletes itself on close, so once it closes the pointer
    // reads null and the next click builds a new editor.
    if (editor_) {
        editor_->raise();
        editor_->activateWindow();
        return;
    }
    editor_ = new SystemEditor(window());
    editor_->setAttribute(Qt::WA_DeleteOnClose);
    // With the built-in entry chosen, the editor keeps the starting fields its constructor showed.
    if (const std::optional<CoordinateSystem> chosen = system()) {
        editor_->showSystem(*chosen);
    }
    // open() returns at once; the choice changes only when the editor is accepted, through fill
    // with the accepted system, which carries its name when it was saved.
    connect(editor_, &QDialog::accepted, this, [this] {
        const CoordinateSystem accepted = editor_->chosenSystem();
        fill(accepted);
        emit changed();
    });
    editor_->open();
}

}  // namespace wayfrel
