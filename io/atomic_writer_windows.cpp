// The atomic writer on Windows (atomic_writer.h): a temporary file in the
// target's folder, flushed to the disk, then put in the target's place by
// ReplaceFileW (which keeps the old file's attributes and security) or, for a
// new file, MoveFileExW with write-through. Names are UTF-16 throughout; the
// 8-bit form is UTF-8 (the program's code page, set by its manifest).
#include "atomic_writer.h"

#include <windows.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cwctype>
#include <string>

#include "system_message.h"

namespace wayfrel {
namespace {

// The errno that names a Windows error for ChineseReason.
int ErrnoOf(DWORD code) {
    switch (code) {
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return code == ERROR_WRITE_PROTECT ? EROFS : EACCES;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            return ENOENT;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
            return EBUSY;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_INVALID_PARAMETER:
            return EINVAL;
        default:
            return EIO;
    }
}

void Report(QString* error, DWORD code) {
    if (error != nullptr) {
        *error = ChineseReason(ErrnoOf(code), {});
    }
}

// CON, PRN, AUX, NUL, COM1…COM9, LPT1…LPT9 (also with an extension, in any
// case, with trailing blanks or dots) and \\.\ paths name devices, not files.
bool IsDeviceName(const std::wstring& path) {
    if (path.starts_with(L"\\\\.\\") || path.starts_with(L"\\\\?\\GLOBALROOT")) {
        return true;
    }
    const std::size_t slash = path.find_last_of(L"\\/:");
    std::wstring name = path.substr(slash == std::wstring::npos ? 0 : slash + 1);
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && (name.back() == L' ' || name.back() == L'.')) {
        name.pop_back();
    }
    for (wchar_t& c : name) {
        c = static_cast<wchar_t>(std::towupper(c));
    }
    if (name == L"CON" || name == L"PRN" || name == L"AUX" || name == L"NUL" || name == L"CONIN$" ||
        name == L"CONOUT$") {
        return true;
    }
    return name.size() == 4 && (name.starts_with(L"COM") || name.starts_with(L"LPT")) &&
           name[3] >= L'1' && name[3] <= L'9';
}

unsigned long NextTemporaryNumber() {
    static std::atomic<unsigned long> next{0};
    return next++;
}

bool WriteAllTo(HANDLE file, PieceSource& source) {
    while (const std::optional<std::string_view> next = source.Next()) {
        const std::string_view piece = *next;
        std::size_t done = 0;
        while (done < piece.size()) {
            const DWORD chunk =
                static_cast<DWORD>(std::min<std::size_t>(piece.size() - done, 1u << 30));
            DWORD written = 0;
            if (!::WriteFile(file, piece.data() + done, chunk, &written, nullptr) || written == 0) {
                return false;
            }
            done += written;
        }
    }
    if (source.failed()) {
        ::SetLastError(ERROR_READ_FAULT);
        return false;
    }
    return true;
}

bool WriteWide(const std::wstring& target, PieceSource& source, QString* error) {
    if (IsDeviceName(target)) {
        if (error != nullptr) {
            *error = QStringLiteral("这是设备名（如 CON、NUL、COM1），不是文件");
        }
        return false;
    }
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        if (error != nullptr) {
            *error = ChineseReason(EISDIR, {});
        }
        return false;
    }
    // A read-only file is refused, as the system refuses to write into it.
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        Report(error, ERROR_ACCESS_DENIED);
        return false;
    }
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    DWORD reason = ERROR_SUCCESS;
    for (unsigned attempt = 0; file == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
        temporary = target + L".wayfrel-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                    std::to_wstring(NextTemporaryNumber());
        file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        reason = ::GetLastError();
        if (file == INVALID_HANDLE_VALUE && reason != ERROR_FILE_EXISTS &&
            reason != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    if (file == INVALID_HANDLE_VALUE) {
        Report(error, reason);
        return false;
    }
    bool written = WriteAllTo(file, source) && ::FlushFileBuffers(file);
    reason = written ? ERROR_SUCCESS : ::GetLastError();
    if (!::CloseHandle(file) && written) {
        written = false;
        reason = ::GetLastError();
    }
    if (written) {
        // ReplaceFileW keeps what belongs to the old file (attributes, ACL,
        // creation time); where it cannot (another volume's link, a file
        // system without it) the plain replacing rename is used.
        written = exists && ::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                           REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
        if (!written) {
            const DWORD replaceReason = exists ? ::GetLastError() : ERROR_SUCCESS;
            written = ::MoveFileExW(temporary.c_str(), target.c_str(),
                                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
            reason = written ? ERROR_SUCCESS
                             : (replaceReason == ERROR_SUCCESS ||
                                        replaceReason == ERROR_UNABLE_TO_MOVE_REPLACEMENT
                                    ? ::GetLastError()
                                    : replaceReason);
        }
    }
    if (!written) {
        ::DeleteFileW(temporary.c_str());
        Report(error, reason);
    }
    return written;
}

}  // namespace

bool WriteFileAtomically(const QString& path, PieceSource& source, QString* error) {
    return WriteWide(path.toStdWString(), source, error);
}

bool WriteFileAtomically(const QByteArray& nativePath, PieceSource& source, QString* error) {
    return WriteWide(QString::fromUtf8(nativePath).toStdWString(), source, error);
}

}  // namespace wayfrel
