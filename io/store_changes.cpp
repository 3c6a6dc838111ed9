#include "io/store_changes.h"

namespace wayfrel {

StoreChanges& StoreChanges::Instance() {
    static StoreChanges* const instance = new StoreChanges();  // lives as long as the program
    return *instance;
}

}  // namespace wayfrel
