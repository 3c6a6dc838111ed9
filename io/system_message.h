#pragma once

#include <QString>

namespace wayfrel {

// The reason of a failed file operation in Chinese, for the messages of the
// window and the commands: "磁盘空间不足" for ENOSPC and so on. `errnoValue` is
// the system's error number when known (0 otherwise); `systemText` is Qt's or
// the system's English text, matched against the known reasons when the
// number has been lost; an unknown reason keeps that text after "系统错误：".
QString ChineseReason(int errnoValue, const QString& systemText);

}  // namespace wayfrel
