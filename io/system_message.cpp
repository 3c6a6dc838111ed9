#include "system_message.h"

#include <cerrno>
#include <cstring>

namespace wayfrel {
namespace {

struct Reason {
    int number;
    const char* text;
};

// The reasons a surveyor can meet when a list is read or a file is written.
constexpr Reason kReasons[] = {
    {ENOSPC, "磁盘空间不足"},
#ifdef EDQUOT  // Windows' C library names no disk quota
    {EDQUOT, "磁盘配额已用完"},
#endif
    {EFBIG, "文件过大"},
    {EACCES, "没有访问权限"},
    {EPERM, "操作不被允许"},
    {ENOENT, "文件或文件夹不存在"},
    {ENOTDIR, "路径中有一部分不是文件夹"},
    {EISDIR, "这是一个文件夹，不是文件"},
    {EROFS, "磁盘是只读的"},
    {EIO, "输入输出错误（磁盘或设备故障）"},
    {ENAMETOOLONG, "文件名太长"},
    {EMFILE, "打开的文件太多"},
    {ENFILE, "系统打开的文件太多"},
    {EEXIST, "文件已存在"},
    {EBUSY, "设备或文件正忙"},
    {EPIPE, "输出管道已关闭"},
    {EBADF, "文件未打开或已关闭"},
    {ENXIO, "设备不存在"},
    {ENODEV, "设备不存在"},
    {ELOOP, "符号链接层数过多"},
    {ETXTBSY, "文件正被使用"},
    {EINVAL, "参数无效"},
    {ENOMEM, "内存不足"},
};

}  // namespace

QString ChineseReason(int errnoValue, const QString& systemText) {
    for (const Reason& reason : kReasons) {
        if (reason.number == errnoValue) {
            return QString::fromUtf8(reason.text);
        }
    }
    // Qt's messages carry the system's English text; find the reason in it.
    for (const Reason& reason : kReasons) {
        const QString english = QString::fromLocal8Bit(std::strerror(reason.number));
        if (!systemText.isEmpty() && systemText.contains(english, Qt::CaseInsensitive)) {
            return QString::fromUtf8(reason.text);
        }
    }
    if (systemText.isEmpty()) {
        return QStringLiteral("未知错误");
    }
    return QStringLiteral("系统错误：") + systemText;
}

}  // namespace wayfrel
