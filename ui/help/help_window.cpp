#include "help_window.h"

#include <QLabel>

#include "ui/help/help_text.h"

namespace wayfrel {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    // 5160 × 3945 twips; the label, 5175 × 3855 twips, covers it.
    setFixedSize(344, 263);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(0, 0, 345, 257);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setTextFormat(Qt::PlainText);
    Form_Load();
}

void HelpWindow::Form_Load() {
    Label1->setText(QString::fromUtf8(help::kHelpText.data(), qsizetype(help::kHelpText.size())));
    // The largest font with which the whole text fits the label.
    QFont fitted = Label1->font();
    for (int pixels = 13; pixels >= 8; --pixels) {
        fitted.setPixelSize(pixels);
        Label1->setFont(fitted);
        if (Label1->heightForWidth(Label1->width()) <= Label1->height()) {
            break;
        }
    }
}

}  // namespace wayfrel
