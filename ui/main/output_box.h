#pragma once

#include <cstddef>
#include <string>

namespace wayfrel {

// What the output box says instead of a document of more than
// kMaxPointsInOutputBox points, which then lives in the large-document holder.
extern const char kLongDocumentWarning[];
constexpr std::size_t kMaxPointsInOutputBox = 381;

// A run's document as the window shows it: in the output box for up to 381
// points; beyond that the box holds kLongDocumentWarning and the holder the
// document (the holder is empty otherwise).
struct OutputBoxTexts {
    std::string box;
    std::string holder;
};
OutputBoxTexts SplitForOutputBox(std::string document, std::size_t pointCount);

}  // namespace wayfrel
