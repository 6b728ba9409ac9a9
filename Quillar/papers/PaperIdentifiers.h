#pragma once
// What a PDF and its file name tell about the paper before any lookup: a DOI, an arXiv identifier and a title
// guess, each when found.
#include <optional>
#include <string>

namespace quillar {

struct PaperIdentifiers {
    std::optional<std::string> doi;
    std::optional<std::string> arxiv;
    std::optional<std::string> titleGuess;

    bool operator==(const PaperIdentifiers&) const = default;
};

}  // namespace quillar
