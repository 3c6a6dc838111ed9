#include "calculator_host.h"

#include <QPointer>

#include "ui/calculator/form3.h"

namespace wayfrel {
namespace {

QPointer<Form3>& Current() {
    static QPointer<Form3> window;
    return window;
}

}  // namespace

void CalculatorHost::Show() {
    QPointer<Form3>& window = Current();
    if (!window || window->isClosed()) {
        window = new Form3();
    }
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void CalculatorHost::StoreIfOpen() {
    if (Form3* window = Current(); window && !window->isClosed()) {
        window->storeFields();
    }
}

Form3* CalculatorHost::Window() {
    Form3* window = Current();
    return window && !window->isClosed() ? window : nullptr;
}

bool CalculatorHost::IsVisible() {
    return Window() && Window()->isVisible();
}

}  // namespace wayfrel
