#pragma once
// Text windows of reading ink: for texts written against, the stretches that occur more than once in the paper's
// document texts. Reading-mode ink installs the computation; until then it is unavailable (none), and no basis is
// marked as checked on a guess.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillar {

struct ReadingInkTextWindow {
    // Per text, in order: its ambiguous [start, end) UTF-16 stretches.
    using Ranges = std::vector<std::vector<std::vector<std::int64_t>>>;
    using Function = std::function<Ranges(const std::vector<std::string>& texts,
                                          const std::vector<std::string>& documentTexts)>;
    static void install(Function function);
    static std::optional<Ranges> ambiguousRanges(const std::vector<std::string>& texts,
                                                 const std::vector<std::string>& documentTexts);
};

}  // namespace quillar
