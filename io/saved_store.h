#pragma once

#include <QString>
#include <stdexcept>
#include <string>
#include <vector>

#include "geodesy/coordinate_system.h"
#include "geodesy/transformation.h"
#include "text/saved_files.h"

// The user's saved coordinate systems and transformations, one file each
// (text/saved_files.h) in the configuration folder:
// <config>/Wayfrel/systems/NAME.ini and <config>/Wayfrel/transformations/NAME.ini
// (<config> is ~/.config on Linux). Every write goes through io/atomic_writer.
namespace wayfrel {

QString SystemsFolder();
QString TransformationsFolder();

// A store that cannot be read or written: what() is a Chinese message naming
// the file (and, for a broken file, its line).
class StoreError : public std::runtime_error {
  public:
    explicit StoreError(const std::string& what) : std::runtime_error(what) {}
};

// The saved systems, by name (files that do not read are left out of the list;
// LoadSavedSystem names what is wrong with one).
std::vector<std::string> SavedSystemNames();
std::vector<std::string> SavedTransformationNames();

// Throw StoreError when there is no such file or it does not read.
SavedSystem LoadSavedSystem(const std::string& name);
Transformation LoadSavedTransformation(const std::string& name);

// Throw StoreError for a name that cannot be a file name or a failed write.
void SaveSystem(const SavedSystem& saved);
void SaveTransformation(const Transformation& transformation);

// A system or transformation file anywhere (to hand to a colleague): read
// one, write one. Throw StoreError.
SavedSystem ReadSystemFileAt(const QString& path);
Transformation ReadTransformationFileAt(const QString& path);
void WriteFileAt(const QString& path, const std::string& text);

// What --from, --to and the windows accept for a system: a spelling
// (DATUM[:KEY=VALUE…], when the text before ":" is a datum or "custom"), a
// saved system's name, or a system file. Throws SystemSpellingError for a
// spelling, StoreError otherwise.
// Also "EPSG:NNNN" and "@FILE" (a WKT or .prj file) through the importer the
// program installs (formats/system_import.h); its errors become StoreError.
CoordinateSystem ResolveSystem(const std::string& text);
using SystemImporter = CoordinateSystem (*)(const std::string& text);
void InstallSystemImporter(SystemImporter importer);

}  // namespace wayfrel
