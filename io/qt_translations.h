#pragma once

namespace wayfrel {

// Installs Qt's own Simplified-Chinese texts (qtbase_zh_CN from Qt's
// translations folder; Debian qt6-translations-l10n) into the running
// application, so that dialog buttons read 保存/取消/确定/是/否 and the command
// line parser's messages are Chinese, with the few file-dialog texts the
// package lacks; makes Chinese the language Qt describes file types, sizes
// and dates in. Needs a QCoreApplication; false when the translations are not
// installed (most of Qt's English texts stay).
bool InstallQtChineseTranslations();

}  // namespace wayfrel
