#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>

#include "ui/transform/system_editor.h"

namespace Ui {
class TransformWindow;
}
class QComboBox;
class QPlainTextEdit;

namespace wayfrel {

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

  public slots:
    // 转换: the points of the list box into the result box, or the first
    // problem (system, line) in the status line.
    void runTransform();
    // 保存结果…: the result as list/CASS/CSV through the dialog seam.
    void saveResult();
    // 打开文件…: a point list (.txt, .dat, .csv) or a sheet into the list box,
    // read as the main window's 打开点列表… reads it; Ctrl+Z brings back the
    // list it replaced.
    void openPointFile();
    // 新建/编辑…: the system editor on the source or target system.
    void editSourceSystem();
    void editTargetSystem();

  private:
    void fillSystemChoices();
    // The result made from inputs that have since changed is no result.
    void dropResult();
    void editSystem(QComboBox* box);

    std::unique_ptr<Ui::TransformWindow> ui_;
    // The last result's rows and whether the target is geographic.
    struct Result;
    std::unique_ptr<Result> result_;
    QPointer<SystemEditor> editor_;
};

}  // namespace wayfrel
