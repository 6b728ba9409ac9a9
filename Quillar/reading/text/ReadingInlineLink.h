#pragma once
// A link inside reading text: a UTF-16 range of a block's text and where it goes. Document links come from the
// PDF's link annotations over whole lines (a table of contents); figure links from references such as "Fig. 3"
// or "Eq. (12)" in a paragraph; citation links are found elsewhere and only share the record.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/reading/layout/ReadingBlock.h"
#include "Quillar/reading/layout/ReadingModeLayoutEngine.h"
#include "Quillar/structure/model/DocumentAST.h"

namespace quillar {

struct ReadingInlineLink {
    struct Destination {
        struct Block {
            std::string id;
            std::int64_t characterIndex = 0;  // UTF-16 offset in the block's text
            bool operator==(const Block&) const = default;
        };
        struct Citation {
            std::string label;
            bool operator==(const Citation&) const = default;
        };
        std::variant<Block, Citation> value;

        static Destination block(std::string id, std::int64_t characterIndex) {
            return {Block{std::move(id), characterIndex}};
        }
        static Destination citation(std::string label) { return {Citation{std::move(label)}}; }
        bool operator==(const Destination&) const = default;
    };

    std::int64_t start = 0;  // UTF-16 units of the block text
    std::int64_t end = 0;    // exclusive
    Destination destination;

    bool operator==(const ReadingInlineLink&) const = default;

    // Reading block id → that block's links, sorted by start.
    using LinksByBlock = std::unordered_map<std::string, std::vector<ReadingInlineLink>>;
    // Target key ("figure-3", "equation-2a") → reading block id.
    using Targets = std::unordered_map<std::string, std::string>;
    // Where an outline-like entry lands in reading mode; the layout engine's outline anchors by default.
    using AnchorResolver = std::function<std::optional<ReadingModeLayoutEngine::OutlineAnchor>(
        const DocumentOutlineNode&, const DocumentAST&, const std::vector<ReadingBlock>&)>;

    // The links of the PDF's link annotations that go to a place in the document and lie over nearly a whole line
    // of a reading block, each leading to the block that the line's title (its dotted leader and page number cut)
    // anchors to. Reads only pages that hold reading blocks. Empty when the bytes are not a PDF the layer opens.
    static LinksByBlock documentLinks(std::string pdfData, const DocumentAST& ast,
                                      const std::vector<ReadingBlock>& blocks, const AnchorResolver& resolve = {});

    struct SourceLine {
        std::string blockID;
        std::int64_t start = 0;
        std::int64_t end = 0;
        std::string text;
        bool operator==(const SourceLine&) const = default;
    };
    // The first line of the page's blocks whose box a link rectangle (page points, y up) overlaps vertically and
    // covers for at least 0.9 of its width, with a non-empty range in its reading block's text.
    static std::optional<SourceLine> linkSourceLine(
        std::int64_t pageNumber, const std::vector<const ReadingBlock*>& pageBlocks,
        const std::unordered_map<std::string, const DocumentBlock*>& documentBlocksByID, const Rect& linkRect);

    // Equation numbers and caption labels of the blocks; the first block to claim a key keeps it.
    static Targets figureTargets(const std::vector<ReadingBlock>& blocks);
    // The references to known targets in a paragraph's text, sorted by start.
    static std::vector<ReadingInlineLink> figureLinks(std::u16string_view text, const Targets& targets);
    // Stable: links with equal starts keep their order.
    static void sortByStart(std::vector<ReadingInlineLink>& links);

    static std::optional<std::string> figureURL(std::string_view id, std::int64_t characterIndex);
    static std::optional<std::string> figureBlockID(std::string_view url);
    static std::int64_t figureCharacterIndex(std::string_view url);
};

std::size_t hashValue(const ReadingInlineLink::Destination& destination);
std::size_t hashValue(const ReadingInlineLink& link);

}  // namespace quillar

template <>
struct std::hash<quillar::ReadingInlineLink::Destination> {
    std::size_t operator()(const quillar::ReadingInlineLink::Destination& value) const {
        return quillar::hashValue(value);
    }
};
template <>
struct std::hash<quillar::ReadingInlineLink> {
    std::size_t operator()(const quillar::ReadingInlineLink& value) const { return quillar::hashValue(value); }
};
