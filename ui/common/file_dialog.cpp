#include "file_dialog.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <algorithm>
#include <iterator>

namespace wayfrel {
namespace {

// The file list's columns as QFileSystemModel numbers them.
enum Column { kName = 0, kSize = 1, kType = 2, kDate = 3 };

// "5 字节", "2.9 KB", "1.2 MB": units of 1024, as the desktops of Chinese
// users write them.
QString SizeText(qint64 bytes) {
    if (bytes < 1024) {
        return QStringLiteral("%1 字节").arg(bytes);
    }
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    while (value >= 1024 && unit + 1 < std::size(kUnits)) {
        value /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(value, 0, 'f', 1).arg(QLatin1String(kUnits[unit]));
}

// Sizes and dates in Chinese: the model itself writes them in the system's
// language, which may not be Chinese.
class ChineseFileColumns final : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr || !index.isValid()) {
            return QIdentityProxyModel::data(index, role);
        }
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
            case kSize:
                return files->isDir(source) ? QString() : SizeText(files->size(source));
            case kDate:
                return files->lastModified(source).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
            default:
                return QIdentityProxyModel::data(index, role);
        }
    }
};

int Padding(const QTreeView& view) {
    return 2 * view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) +
           view.fontMetrics().averageCharWidth();
}

// Grows the dialog by `missing` pixels, within the screen. Only once the
// window system has placed it: a resize while the window is being mapped can
// leave it at the screen's corner with its title bar above the screen.
void Widen(QPointer<QFileDialog> dialog, int missing, int triesLeft) {
    if (!dialog || missing <= 0) {
        return;
    }
    if (dialog->windowHandle() == nullptr || !dialog->windowHandle()->isExposed()) {
        if (triesLeft > 0) {
            QTimer::singleShot(100, dialog, [dialog, missing, triesLeft] {
                Widen(dialog, missing, triesLeft - 1);
            });
        }
        return;
    }
    int width = dialog->width() + missing;
    if (const QScreen* screen = dialog->screen()) {
        width = std::min(width, screen->availableGeometry().width());
    }
    dialog->resize(std::max(width, dialog->width()), dialog->height());
}

// The side bar of places as wide as its longest entry.
void FitSideBar(QFileDialog& dialog) {
    auto* places = dialog.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
    if (places == nullptr || splitter == nullptr || splitter->count() != 2) {
        return;
    }
    const int wanted = places->sizeHintForColumn(0) + 2 * places->frameWidth() +
                       places->fontMetrics().averageCharWidth();
    QList<int> sizes = splitter->sizes();
    if (sizes[0] < wanted) {
        sizes[1] = std::max(sizes[1] - (wanted - sizes[0]), 0);
        sizes[0] = wanted;
        splitter->setSizes(sizes);
    }
}

void FitColumns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr || view->model() == nullptr) {
        return;
    }
    FitSideBar(dialog);
    QHeaderView* header = view->header();
    const QAbstractItemModel& model = *view->model();
    const QModelIndex root = view->rootIndex();
    const int padding = Padding(*view);
    for (int column = kName; column <= kDate && column < model.columnCount(root); ++column) {
        int wanted = header->sectionSizeHint(column);
        for (int row = 0; row < model.rowCount(root); ++row) {
            wanted = std::max(
                wanted, view->sizeHintForIndex(model.index(row, column, root)).width() + padding);
        }
        if (column == kName) {
            wanted = std::max(wanted, header->sectionSize(column));
        }
        header->resizeSection(column, wanted);
    }
    // Room for every column.
    Widen(&dialog, header->length() - view->viewport()->width(), 20);
}

// Before the dialog opens: columns and dialog wide enough for what they
// usually hold (a 32-character name, "1023.9 KB", a seven-character file
// type, a date), so that the dialog rarely needs to grow once shown.
void Presize(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr) {
        return;
    }
    const QFontMetrics metrics = view->fontMetrics();
    const int padding = Padding(*view);
    const int widths[] = {
        32 * metrics.averageCharWidth(),
        metrics.horizontalAdvance(QStringLiteral("1023.9 KB")) + padding,
        metrics.horizontalAdvance(QStringLiteral("逗号分隔值文档")) + padding,
        metrics.horizontalAdvance(QStringLiteral("2026-12-13 18:56")) + padding,
    };
    QHeaderView* header = view->header();
    int columns = 0;
    for (int column = kName; column <= kDate; ++column) {
        header->resizeSection(column, std::max(header->sectionSize(column), widths[column]));
        columns += header->sectionSize(column);
    }
    // The side bar, the margins, frames and the scroll bar besides.
    const int around = 12 * metrics.averageCharWidth() + 8 * padding +
                       view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int width = columns + around;
    if (const QScreen* screen = dialog.screen()) {
        width = std::min(width, screen->availableGeometry().width());
    }
    dialog.resize(std::max(dialog.width(), width), dialog.height());
}

}  // namespace

void ReadyFileDialog(QFileDialog& dialog) {
    // Only Qt's own dialog has a list to ready; a desktop's own dialog
    // ignores the proxy.
    auto* columns = new ChineseFileColumns(&dialog);
    dialog.setProxyModel(columns);
    Presize(dialog);
    if (auto* files = qobject_cast<QFileSystemModel*>(columns->sourceModel())) {
        QPointer<QFileDialog> guarded(&dialog);
        QObject::connect(files, &QFileSystemModel::directoryLoaded, &dialog, [guarded] {
            // After the view has taken the rows in.
            QTimer::singleShot(0, guarded, [guarded] {
                if (guarded) {
                    FitColumns(*guarded);
                }
            });
        });
    }
}

}  // namespace wayfrel
