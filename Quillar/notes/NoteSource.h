#pragma once
// Where a note or a passage came from: the paper, the page and, when known, the annotation, block or text range.
// Target is the place in a paper to reveal when the paper is shown.
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar {

struct NoteSource {
    enum class Mode { pdf, reading };
    // A half-open range of text positions.
    using Range = std::pair<int, int>;

    struct Target {
        int page = 0;
        Mode mode = Mode::pdf;
        std::optional<std::string> annotationId;
        std::optional<std::string> remoteAnnotationId;
        std::optional<std::string> blockId;
        std::optional<Range> range;
        std::optional<std::string> quote;
        std::optional<int> inkBucket;

        bool operator==(const Target&) const = default;
    };

    std::string documentId;
    int page = 0;
    std::optional<std::string> fileId;
    std::optional<std::string> filehash;
    std::optional<std::string> groupId;
    Mode mode = Mode::pdf;
    std::optional<std::string> annotationId;
    std::optional<std::string> blockId;
    std::optional<Range> range;
    std::optional<std::string> remoteAnnotationId;
    std::map<std::string, std::string> extra;

    bool operator==(const NoteSource&) const = default;
};

template <>
struct EnumRawValues<NoteSource::Mode> {
    static constexpr std::array<std::string_view, 2> values = {"pdf", "reading"};
};

}  // namespace quillar
