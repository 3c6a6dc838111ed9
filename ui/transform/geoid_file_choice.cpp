/*
 * Checks a height grid at the moment it is chosen. AskGeoidFile gets a path through the dialog
 * seam and passes it to GeoidProblem. GeoidProblem refuses a file that is gone and otherwise tries
 * to load the grid, returning the loader's error text.
 */
#include "geoid_file_choice.h"

#include <QFile>
#include <QFileInfo>

#include "formats/gdal_geoid.h"
#include "ui/common/dialogs.h"

namespace wayfrel {

QString AskGeoidFile(QWidget* parent, const QString& title) {
    const QString path = CurrentDialogs().askOpenFileName(
        parent, title,
        QStringLiteral("高程异常格网 (*.gtx *.tif *.tiff *.isg *.byn *.bin *.ggf);;所有文件 (*)"));
    if (path.isEmpty()) {
        return QString();
    }
    const QString problem = GeoidProblem(QFile::encodeName(path).toStdString());
    if (!problem.isEmpty()) {
        CurrentDialogs().showMessage(parent, title, problem);
        return QString();
    }
    return path;
}

QString GeoidProblem(const std::string& spelling) {
    if (spelling.empty()) {
        return QString();
    }
    // The egm96 spelling skips the file check and goes straight to loading; an empty spelling
    // counts as no problem.
    if (spelling != kEgm96Spelling) {
        const QString path = QFile::decodeName(QByteArray::fromStdString(spelling));
        if (!QFileInfo(path).isFile()) {
            return QStringLiteral(
                       "高程异常模型的格网文件“%1”已不存在（被移走或删除？）："
                       "请重新选择格网文件")
                .arg(path);
        }
    }
    try {
        LoadGeoidGrid(spelling);
    } catch (const GeoidError& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

}  // namespace wayfrel
