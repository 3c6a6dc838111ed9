#pragma once

#include <string_view>

namespace wayfrel::help {

// The text of the help window: nine lines joined by CR LF, no break after the
// last one.
// clang-format off
inline constexpr std::string_view kHelpText =
    "                     软件帮助\r\n"
    "软件功能： \r\n"
    "    坐标转换过程中，我们常用到的是五参数，即DX，DY，DZ，DA和DF，对于BJ-54坐标系，DA的值为-108，DF的值为0.000 000 5；对于80坐标，则DA=-3，DF=0。另外DX，DY，DZ三个参数因地区而异，本软件就是利用输入某个地区54(或80) 坐标系下的坐标和 84 坐标的经纬度，中央子午线，即可求得84 坐标系和 54 坐标系下的转换参数。\r\n"
    "\r\n"
    "界面说明：\r\n"
    "    x、y、h 分别是北京 54(或80) 坐标系地方投影坐标的北向、东向坐标和海拔高。\r\n"
    "    B、L、H分别是 WGS84 坐标系下的纬度、经度和椭球高。\r\n"
    "    中央经L0是当地的中央子午线，可以分别满足六度带和三度带的计算需要。\r\n"
    "     首先知道一个点的已知BJ54或XA80坐标（这个他们肯定都有，如果要做工作的话），然后用手持机测此点的坐标（WGS84坐标），通过坐标转换程序，即可求出DX，DY，DZ。需要注意的是，此程序中的y为6位数，也就是要将Bj54坐标中的前两位（带数）去掉。如果不知道BJ54坐标的高程，可以输入与WGS84坐标相同的即可。";
// clang-format on

}  // namespace wayfrel::help
