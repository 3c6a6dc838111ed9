// GB18030 through the Windows code pages (legacy_chinese.h): 54936 where the
// system has it (Windows 2000 and later), else GBK's 936 (wine 8 lacks 54936).
#include <windows.h>

#include "legacy_chinese.h"

namespace wayfrel {
namespace {

// Probed once through a function-local static, so every call in a run uses the same page: 54936
// where IsValidCodePage accepts it, else 936.
UINT CodePage() {
    static const UINT page = ::IsValidCodePage(54936) ? 54936 : 936;
    return page;
}

}  // namespace

std::optional<QString> DecodeGb18030(QByteArrayView bytes) {
    // Empty input returns an empty string at once, because a zero result below is read as failure.
    if (bytes.isEmpty()) {
        return QString();
    }
    // The Windows calls take an int length, so larger views are refused.
    if (bytes.size() > 0x7fffffff) {
        return std::nullopt;
    }
    const int length = static_cast<int>(bytes.size());
    // The first call, with no buffer, asks for the UTF-16 length; MB_ERR_INVALID_CHARS makes any
    // invalid or cut-off sequence return 0.
    const int needed =
        ::MultiByteToWideChar(CodePage(), MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (needed <= 0) {
        return std::nullopt;
    }
    QString text(needed, Qt::Uninitialized);
    ::MultiByteToWideChar(CodePage(), MB_ERR_INVALID_CHARS, bytes.data(), length,
                          reinterpret_cast<wchar_t*>(text.data()), needed);
    return text;
}

QByteArray EncodeGb18030(const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const int length = static_cast<int>(text.size());
    const int needed =
        ::WideCharToMultiByte(CodePage(), 0, wide, length, nullptr, 0, nullptr, nullptr);
    // A size query that fails gives an empty array instead of a negative size.
    QByteArray bytes(needed > 0 ? needed : 0, Qt::Uninitialized);
    if (needed > 0) {
        ::WideCharToMultiByte(CodePage(), 0, wide, length, bytes.data(), needed, nullptr, nullptr);
    }
    return bytes;
}

}  // namespace wayfrel
