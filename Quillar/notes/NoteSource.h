#pragma once
// Where a note came from in a paper: the document, the page and, when known, the annotation or block. A notes link
// followed from a Markdown viewer arrives as one and is opened by the library screen, then by the reader.
// Target is the place in a paper to reveal once the paper is shown.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar {

struct NoteSource {
    enum class Mode { pdf, reading };
    struct Range {
        std::int64_t location = 0;
        std::int64_t length = 0;
        bool operator==(const Range&) const = default;
    };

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
    std::int64_t page = 0;  // 0-based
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
