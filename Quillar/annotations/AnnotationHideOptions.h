#pragma once
// The kinds of annotation the reader can hide, as a set of flags, stored as their names joined by ",".
#include <optional>
#include <string>

namespace quillar {

struct AnnotationHideOptions {
    unsigned rawValue = 0;

    static constexpr unsigned markup = 1;
    static constexpr unsigned sticky = 2;
    static constexpr unsigned ink = 4;
    static constexpr AnnotationHideOptions all() { return {markup | sticky | ink}; }

    bool contains(unsigned member) const { return (rawValue & member) == member; }
    bool operator==(const AnnotationHideOptions&) const = default;

    // "markup", "sticky", "ink" of the members present, in that order, joined by ","; empty for the empty set.
    std::string storedText() const;
    // None gives all; an empty text none; otherwise the named members, or all when no piece names one.
    static AnnotationHideOptions fromStoredText(const std::optional<std::string>& text);
};

}  // namespace quillar
