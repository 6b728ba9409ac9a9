#pragma once
// What a reading block is. A heading carries its level (the number of full stops in its leading section number), and
// two headings are the same kind only at the same level.
#include <cstdint>

namespace quillar {

class ReadingBlockKind {
public:
    enum class Case { heading, paragraph, displayEquation, figure, table, reference, translation };

    static const ReadingBlockKind paragraph;
    static const ReadingBlockKind displayEquation;
    static const ReadingBlockKind figure;
    static const ReadingBlockKind table;
    static const ReadingBlockKind reference;
    static const ReadingBlockKind translation;
    static constexpr ReadingBlockKind heading(std::int64_t level) { return ReadingBlockKind(Case::heading, level); }

    constexpr ReadingBlockKind() = default;  // a paragraph
    constexpr Case caseValue() const { return case_; }
    constexpr bool isHeading() const { return case_ == Case::heading; }
    // The heading's level; 0 for every other kind.
    constexpr std::int64_t level() const { return level_; }

    constexpr bool operator==(const ReadingBlockKind&) const = default;

private:
    constexpr ReadingBlockKind(Case kindCase, std::int64_t level = 0)
        : case_(kindCase), level_(kindCase == Case::heading ? level : 0) {}

    Case case_ = Case::paragraph;
    std::int64_t level_ = 0;
};

inline constexpr ReadingBlockKind ReadingBlockKind::paragraph{Case::paragraph};
inline constexpr ReadingBlockKind ReadingBlockKind::displayEquation{Case::displayEquation};
inline constexpr ReadingBlockKind ReadingBlockKind::figure{Case::figure};
inline constexpr ReadingBlockKind ReadingBlockKind::table{Case::table};
inline constexpr ReadingBlockKind ReadingBlockKind::reference{Case::reference};
inline constexpr ReadingBlockKind ReadingBlockKind::translation{Case::translation};

}  // namespace quillar
