#pragma once
// Where a note came from in a paper: the document, the page and, when known, the annotation or block. A notes link
// followed from a Markdown viewer arrives as one and is opened by the library screen, then by the reader.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace quillar {

struct NoteSource {
    enum class Mode { pdf, reading };
    struct Range {
        std::int64_t location = 0;
        std::int64_t length = 0;
        bool operator==(const Range&) const = default;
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

}  // namespace quillar
