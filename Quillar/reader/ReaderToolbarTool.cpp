#include "Quillar/reader/ReaderToolbarTool.h"

namespace quillar {

namespace {
constexpr std::array<std::string_view, 14> kRawValues = {
    "find",     "highlight",      "sticky",  "inkColor",    "underline",   "rectHighlight", "highlightPen",
    "image",    "freeText",       "annotationList", "outline", "readingMode", "figuresList",   "sync",
};
}  // namespace

const std::array<ReaderToolbarTool, 14>& allReaderToolbarTools() {
    static const std::array<ReaderToolbarTool, 14> tools = [] {
        std::array<ReaderToolbarTool, 14> t{};
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<ReaderToolbarTool>(i);
        return t;
    }();
    return tools;
}

std::string_view rawValue(ReaderToolbarTool tool) { return kRawValues[static_cast<std::size_t>(tool)]; }

std::optional<ReaderToolbarTool> readerToolbarToolFromRawValue(std::string_view raw) {
    for (std::size_t i = 0; i < kRawValues.size(); ++i)
        if (kRawValues[i] == raw) return static_cast<ReaderToolbarTool>(i);
    return std::nullopt;
}

std::string defaultReaderToolbarOrderText() {
    std::string out;
    for (auto tool : allReaderToolbarTools()) {
        if (!out.empty()) out += ',';
        out += rawValue(tool);
    }
    return out;
}

}  // namespace quillar
