#pragma once

#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "io/batch_files.h"

namespace Ui {
class BatchDialog;
}
class QTableWidget;

namespace wayfrel {

// "批量转换": the files of a batch converted one after the other on a worker
// thread, a row per file (文件, 结果) filled as each ends, a progress bar, 取消
// (the file under way ends, no further one starts) and the summary.
class BatchDialog : public QDialog {
    Q_OBJECT

  public:
    using Job = std::function<FileOutcome(const QByteArray& input, const QByteArray& output)>;

    BatchDialog(std::vector<BatchFile> files, Job job, QWidget* parent = nullptr);
    ~BatchDialog() override;

    void start();
    bool isFinished() const { return finished_; }
    QTableWidget* table() const;
    QString statusText() const;

  public slots:
    void cancel();

  private:
    void record(std::size_t row, const FileOutcome& outcome);
    void finish(bool cancelled);

    std::unique_ptr<Ui::BatchDialog> ui_;
    std::vector<BatchFile> files_;
    Job job_;
    std::thread worker_;
    std::atomic<bool> cancelled_{false};
    std::size_t done_ = 0;
    std::size_t failed_ = 0;
    bool finished_ = false;
};

}  // namespace wayfrel
