/*
 * Runs a batch of file conversions on one worker thread while the dialog's table, progress bar and
 * status label show the results. The constructor fills one row per file, marked 等待. start()
 * launches the worker, which queues record() to the dialog's thread for each file and then queues
 * finish(). cancel() sets the shared atomic flag, which is checked before each file. The
 * destructor sets the flag and joins the worker, so the thread does not outlive the object.
 */
#include "batch_dialog.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "ui_batch_dialog.h"

namespace wayfrel {

BatchDialog::BatchDialog(std::vector<BatchFile> files, Job job, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::BatchDialog>()),
      files_(std::move(files)),
      job_(std::move(job)) {
    ui_->setupUi(this);
    ui_->resultTable->setRowCount(static_cast<int>(files_.size()));
    for (std::size_t i = 0; i < files_.size(); ++i) {
        ui_->resultTable->setItem(static_cast<int>(i), 0, new QTableWidgetItem(files_[i].shown));
        ui_->resultTable->setItem(static_cast<int>(i), 1, new QTableWidgetItem("等待"));
    }
    ui_->resultTable->horizontalHeader()->setStretchLastSection(true);
    ui_->progressBar->setRange(0, static_cast<int>(files_.size()));
    connect(ui_->cancelButton, &QPushButton::clicked, this, &BatchDialog::cancel);
    connect(ui_->closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

BatchDialog::~BatchDialog() {
    cancelled_ = true;
    if (worker_.joinable()) {
        worker_.join();
    }
}

QTableWidget* BatchDialog::table() const {
    return ui_->resultTable;
}

QString BatchDialog::statusText() const {
    return ui_->statusLabel->text();
}

// Call this once: assigning to worker_ while it still holds a joinable thread ends the program.
void BatchDialog::start() {
    worker_ = std::thread([this] {
        for (std::size_t i = 0; i < files_.size() && !cancelled_; ++i) {
            const FileOutcome outcome =
                files_[i].refused ? *files_[i].refused : job_(files_[i].input, files_[i].output);
            // Queued to the dialog's thread; dropped if the dialog is gone.
            QMetaObject::invokeMethod(
                this, [this, i, outcome] { record(i, outcome); }, Qt::QueuedConnection);
        }
        // The flag is read after the loop, so a cancel that arrives after the last file still
        // makes the summary begin with 已取消.
        const bool cancelled = cancelled_;
        QMetaObject::invokeMethod(
            this, [this, cancelled] { finish(cancelled); }, Qt::QueuedConnection);
    });
}

void BatchDialog::cancel() {
    cancelled_ = true;
    ui_->cancelButton->setEnabled(false);
    ui_->statusLabel->setText("正在取消：当前文件完成后停止");
}

void BatchDialog::record(std::size_t row, const FileOutcome& outcome) {
    ++done_;
    // The failure text has its newlines replaced with "；" to fit one cell: "a\nb" shows as
    // "失败：a；b".
    failed_ += outcome.ok ? 0 : 1;
    ui_->resultTable->item(static_cast<int>(row), 1)
        ->setText(outcome.ok ? outcome.text : "失败：" + QString(outcome.text).replace('\n', "；"));
    ui_->progressBar->setValue(static_cast<int>(done_));
}

void BatchDialog::finish(bool cancelled) {
    finished_ = true;
    for (int row = 0; row < ui_->resultTable->rowCount(); ++row) {
        // Rows still marked 等待 are the files the worker never reached.
        if (ui_->resultTable->item(row, 1)->text() == "等待") {
            ui_->resultTable->item(row, 1)->setText("未转换（已取消）");
        }
    }
    ui_->cancelButton->setEnabled(false);
    ui_->closeButton->setEnabled(true);
    ui_->statusLabel->setText(cancelled ? QString("已取消：") + BatchSummary(done_, failed_)
                                        : BatchSummary(done_, failed_));
}

}  // namespace wayfrel
