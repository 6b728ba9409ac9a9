#pragma once
// What a selection translation starts from: text of the reading-mode column, or text selected on PDF pages.
#include <string>
#include <variant>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

struct TranslationSelectionSource {
    struct Column {
        std::vector<TextRange> spans;
        std::string text;
        bool operator==(const Column&) const = default;
    };
    struct Page {
        std::string text;
        std::string fileId;
        std::vector<int> pageIndexes;  // ascending, each once
        bool operator==(const Page&) const = default;
    };

    std::variant<Column, Page> value;
    bool operator==(const TranslationSelectionSource&) const = default;
};

}  // namespace quillar
