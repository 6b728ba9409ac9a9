#include "Quillar/ink/reading/ReadingInkTextWindow.h"

#include <mutex>

namespace quillar {

namespace {
std::mutex& lock() {
    static std::mutex mutex;
    return mutex;
}
ReadingInkTextWindow::Function& slot() {
    static ReadingInkTextWindow::Function function;
    return function;
}
}  // namespace

void ReadingInkTextWindow::install(Function function) {
    std::lock_guard guard(lock());
    slot() = std::move(function);
}

std::optional<ReadingInkTextWindow::Ranges> ReadingInkTextWindow::ambiguousRanges(
    const std::vector<std::string>& texts, const std::vector<std::string>& documentTexts) {
    Function function;
    {
        std::lock_guard guard(lock());
        function = slot();
    }
    if (!function) return std::nullopt;
    auto ranges = function(texts, documentTexts);
    if (ranges.size() != texts.size()) return std::nullopt;  // one list per text, or nothing to trust
    return ranges;
}

}  // namespace quillar
