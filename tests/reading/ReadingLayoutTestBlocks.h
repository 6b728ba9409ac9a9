#pragma once
// Structure blocks for the reading-mode layout tests: a block of a kind with its text and one quad per line.
#include <string>
#include <vector>

#include "Quillar/structure/model/DocumentBlock.h"
#include "tests/structure/DocumentASTSamples.h"

namespace quillar::test {

inline DocumentBlock layoutBlock(std::string id, DocumentBlockKind kind, std::optional<std::string> text,
                                 std::vector<AnnotationPosition> quads = {}) {
    DocumentBlock block;
    block.id = std::move(id);
    block.kind = kind;
    block.text = std::move(text);
    block.quads = std::move(quads);
    return block;
}

inline std::string repeatedText(const std::string& piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

}  // namespace quillar::test
