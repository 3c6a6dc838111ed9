#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "geodesy/coordinate_system.h"
#include "geodesy/transformation.h"

// The text of a saved coordinate system and of a saved transformation: small
// INI files, UTF-8, one `[section]` per part, `key=value` lines, `#` comments.
//
//   # Wayfrel coordinate system
//   [system]
//   name=城建坐标
//   definition=cgcs2000:lo=114,fn=-3000000,h0=2000
//
//   # Wayfrel transformation
//   [transformation]
//   name=旧档案到2000
//   from=bj54:zone3=38
//   to=cgcs2000:zone3=38
//   [shift]                  (optional: without it, each system's shift through WGS-84)
//   model=7                  (3 or 7)
//   dx=… dy=… dz=…           (m)
//   rx=… ry=… rz=…           (arc-seconds, coordinate frame; 0 or absent for model 3)
//   ppm=…
//   [local]                  (optional: after the target's projection, a site calibration)
//   four=x0=…,y0=…,rot=…,ppm=…                (four parameters, text/local_model_text.h)
//   height=kind=plane,n0=…,e0=…,c=…,hull=…   (the height fit; either line may be absent)
//
// Numbers are written in the shortest form that reads back to the same double,
// so a transformation read back is bit for bit the one written.
// Systems are spelled as in system_spelling.h. Further parts of a
// transformation come as further sections; a reader refuses any section or key
// it does not know, so a part is never silently dropped.
namespace wayfrel {

struct SavedSystem {
    std::string name;
    CoordinateSystem system;
};

std::string SystemFileText(const SavedSystem& saved);
// A shift as the [shift] section holds it, on one line:
// "model=7,dx=…,dy=…,dz=…,rx=…,ry=…,rz=…,ppm=…,conv=cf" ("model=3,dx=…,dy=…,dz=…";
// conv=pv is read too, the rotations turned to the coordinate-frame sense).
std::string ShiftSpelling(const SevenParameters& shift);
std::string TransformationFileText(const Transformation& transformation);

// Throw SavedFileError naming the line (1-based; 0 for the file as a whole)
// and what is wrong, in Chinese.
SavedSystem ReadSystemFile(std::string_view text);
Transformation ReadTransformationFile(std::string_view text);

class SavedFileError : public std::runtime_error {
  public:
    SavedFileError(std::size_t line, const std::string& message)
        : std::runtime_error(message), line_(line) {}
    std::size_t line() const { return line_; }

  private:
    std::size_t line_;
};

// A name that can be a file's name in the configuration folder: not empty, at
// most 100 bytes, no "/", "\", control character, or leading "." or blank.
bool IsUsableName(std::string_view name);

}  // namespace wayfrel
