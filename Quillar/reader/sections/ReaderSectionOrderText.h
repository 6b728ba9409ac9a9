#pragma once
// The stored form of the sections' order: raw values joined by single commas, read leniently (unknown names,
// repeats, blanks and empty pieces are skipped) and always repaired to hold each section once.
#include <optional>
#include <string>
#include <vector>

#include "Quillar/reader/sections/ReaderSection.h"

namespace quillar {

struct ReaderSectionOrderText {
    // None for no text, or for a text that names no section.
    static std::optional<std::vector<ReaderSection>> parse(const std::optional<std::string>& text);
    // Each section once (first occurrence kept); a missing one goes right after the nearest section before it in
    // the default order that is present, or to the front when none is.
    static std::vector<ReaderSection> normalized(const std::vector<ReaderSection>& order);
    static std::string encoded(const std::vector<ReaderSection>& order);
};

}  // namespace quillar
