#pragma once
// A passage quoted from a paper, ready to be copied with its citation: the text, the page indexes it spans with
// their printed labels, and the library paper it came from.
#include <optional>
#include <string>
#include <vector>

namespace quillar {

struct QuotedPassage {
    std::string text;
    std::vector<int> pages;           // page indexes, in reading order
    std::vector<std::string> labels;  // the printed label of each of `pages`, same order
    std::string fileId;
    std::optional<std::string> documentId;

    bool operator==(const QuotedPassage&) const = default;
};

}  // namespace quillar
