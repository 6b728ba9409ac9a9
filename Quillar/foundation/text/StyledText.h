#pragma once
// A small rich-text value: runs of text, each with italic, bold and superscript flags. Formatted references
// and citations are built in it run by run and rendered as plain text, HTML or Markdown.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillar {

struct StyledText {
    struct Run {
        std::string text;
        bool italic = false;
        bool bold = false;
        bool superscript = false;
        bool operator==(const Run&) const = default;

        // Escaped text in <sup>, then <b>, then <i> (italic outermost).
        std::string html() const;
        // The trimmed text wrapped in <sup>, "**" and "*" as flagged, with the surrounding spaces kept outside.
        std::string markdown() const;
    };

    std::vector<Run> runs;

    StyledText() = default;
    // A literal makes one plain run (none for the empty literal).
    StyledText(const char* literal);  // NOLINT: converting on purpose, like a string literal
    explicit StyledText(std::vector<Run> runs) : runs(std::move(runs)) {}

    // Appends to the last run when the flags are equal, else adds a run; empty text is ignored.
    void append(std::string_view text, bool italic = false, bool bold = false, bool superscript = false);
    bool isEmpty() const;
    // Without empty runs, neighbouring runs with equal flags merged.
    StyledText normalized() const;
    // Run texts joined; a superscript run in superscript characters when all of it converts.
    std::string plainText() const;
    std::string html() const;

    bool operator==(const StyledText&) const = default;
};

// Every character in its superscript form (digits, "-", "–", ",", "+", "(", ")", space); none as soon as one
// character has none.
std::optional<std::string> superscriptCharacters(std::string_view text);

}  // namespace quillar

template <>
struct std::hash<quillar::StyledText::Run> {
    std::size_t operator()(const quillar::StyledText::Run& run) const noexcept;
};

template <>
struct std::hash<quillar::StyledText> {
    std::size_t operator()(const quillar::StyledText& text) const noexcept;
};
