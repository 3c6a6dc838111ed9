// Renders the preview of the sample list with one wrong digit (4+07 typed
// 3495656 instead of 3499656, 4 km south) and writes it to a PNG file:
//   wayfrel_preview_screenshot SAMPLE_LIST OUTPUT.png
#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <cstdio>
#include <memory>
#include <variant>

#include "ui/common/screenshot_grab.h"
#include "ui/preview/preview_window.h"

// Exit code 2 means wrong usage; each failure to read the list, run it or write the image exits
// with 1.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SAMPLE_LIST OUTPUT.png\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    wayfrel::GenerateGpxInput input;
    input.listText = file.readAll().toStdString();
    // A list without these seven digits is refused, so the image always shows the altered run and
    // never an unchanged one.
    const std::size_t at = input.listText.find("3499656");
    if (at == std::string::npos) {
        std::fprintf(stderr, "%s is not the sample list\n", argv[1]);
        return 1;
    }
    // Only the first occurrence is replaced, and both strings are 7 characters long, so the rest
    // of the list keeps its positions.
    input.listText.replace(at, 7, "3495656");
    auto result = wayfrel::GenerateGpx(input);
    // GenerateGpx returns a variant; any alternative other than GenerateGpxOutput is reported as a
    // stopped run.
    auto* output = std::get_if<wayfrel::GenerateGpxOutput>(&result);
    if (output == nullptr) {
        std::fprintf(stderr, "the run stopped\n");
        return 1;
    }
    wayfrel::PreviewWindow window;
    window.resize(720, 600);
    window.setRun(std::make_shared<const wayfrel::GenerateGpxOutput>(std::move(*output)));
    window.show();
    // Pending layout and paint events are handled here, before the window is grabbed.
    QApplication::processEvents();
    if (!wayfrel::GrabForScreenshot(window).save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
