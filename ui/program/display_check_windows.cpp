// Windows always has its desktop (display_check.h).
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "display_check.h"

namespace wayfrel {

bool CheckDisplay() {
    return true;
}

// Only fatal messages are handled. The toolkit's own text goes into the line as UTF-8, and stderr
// is flushed because _Exit skips the normal flushing at exit.
void StartupMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        return;
    }
    std::fprintf(stderr, "wayfrel：窗口无法打开（%s）；不用窗口转换请用 `wayfrel convert`\n",
                 message.toUtf8().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace wayfrel
