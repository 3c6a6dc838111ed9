#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "ui/transform/system_editor.h"

namespace Ui {
class TransformWindow;
}
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QPlainTextEdit;

namespace wayfrel {

class ParcelDocument;
struct Transformation;

// "坐标转换": points from a source system to a target system (each chosen from
// the built-in and saved ones, typed as a spelling, or made in the system
// editor), pasted, typed or opened from a file; the result saved as a list,
// CASS or CSV.
class TransformWindow : public QWidget {
    Q_OBJECT

  public:
    explicit TransformWindow(QWidget* parent = nullptr);
    ~TransformWindow() override;

    QComboBox* sourceBox() const;
    QComboBox* targetBox() const;
    QPlainTextEdit* pointsEdit() const;
    QPlainTextEdit* resultEdit() const;
    QString statusText() const;
    // The system editor opened by 新建/编辑… while it is open.
    SystemEditor* editor() const { return editor_; }
    // The area table of a converted submission file (坐标报盘), hidden otherwise.
    QPlainTextEdit* areaEdit() const;

  public slots:
    // 转换: the points of the list box into the result box, or the first
    // problem (system, line) in the status line.
    void runTransform();
    // 保存结果…: the result as list/CASS/CSV through the dialog seam.
    void saveResult();
    // 打开文件…: a point list (.txt, .dat, .csv) or a sheet into the list box,
    // read as the main window's 打开点列表… reads it, or a submission file
    // (坐标报盘: the source system then taken from its header); Ctrl+Z brings
    // back the list it replaced.
    void openPointFile();
    // 批量转换…: several files (point lists, submission files) into a
    // folder, in the dialog 批量转换 (progress, 取消, a row per file).
    void runBatch();
    // Files or folders (a folder's files) dropped on the window: the same
    // batch, the output folder asked through the dialog seam.
    void runBatchOn(const QStringList& paths);
    // 新建/编辑…: the system editor on the source or target system.
    void editSourceSystem();
    void editTargetSystem();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fillSystemChoices();
    // The result made from inputs that have since changed is no result.
    void dropResult();
    void editSystem(QComboBox* box);
    // Beside each system: which height its H holds (H：正常高 / H：大地高),
    // nothing while the box names no system.
    void showHeightKinds();

    std::unique_ptr<Ui::TransformWindow> ui_;
    // The two boxes' systems, or none with the status line naming the bad one.
    std::optional<Transformation> readSystems();
    // A submission file in the list box: converted and saved as one.
    bool runParcelTransform(const Transformation& transformation);

    // The last result's rows and whether the target is geographic.
    struct Result;
    std::unique_ptr<Result> result_;
    QPointer<SystemEditor> editor_;
    std::unique_ptr<ParcelDocument> parcels_;
    bool parcelResult_ = false;
};

}  // namespace wayfrel
