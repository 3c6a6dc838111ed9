/*
 * Routes a run's document: up to 381 points it fills the box; beyond that the box warns and the
 * holder takes the document.
 */
#include "ui/main/output_box.h"

#include <utility>

namespace wayfrel {

const char kLongDocumentWarning[] =
    "注意：数据量大于380个，text显示不出，请直接保存gpx文件，不影响结果！";

OutputBoxTexts SplitForOutputBox(std::string document, std::size_t pointCount) {
    if (pointCount > kMaxPointsInOutputBox) {
        return {kLongDocumentWarning, std::move(document)};
    }
    return {std::move(document), {}};
}

}  // namespace wayfrel
