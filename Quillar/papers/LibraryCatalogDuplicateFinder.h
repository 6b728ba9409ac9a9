#pragma once
// Recognises catalogue documents that are the same paper: by equal DOI or arXiv id first, then by near-identical
// titles (word-set similarity of at least 0.86 between normalised titles).
#include <optional>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

#include "Quillar/library/catalog/records/RemoteDocument.h"

namespace quillar {

namespace LibraryCatalogDuplicateFinder {

inline constexpr double titleThreshold = 0.86;

struct Match {
    enum class Case { identifier, titleNear };
    enum class Kind { doi, arxiv };
    Case matchCase = Case::identifier;
    RemoteDocument document;
    Kind kind = Kind::doi;  // for an identifier match
    double score = 0;       // for a near title
    bool operator==(const Match&) const = default;
};

// The first other document with the DOI, else with the arXiv id, else the one whose title is nearest (at least
// 0.86; the earliest among equal scores). A normalised title under 4 characters never matches.
std::optional<Match> findMatch(const std::vector<RemoteDocument>& documents,
                               const std::optional<std::string>& excludedID, const std::string& title,
                               const std::optional<std::string>& doi, const std::optional<std::string>& arxiv,
                               const std::string& locale);

// Groups of at least two documents taken for one paper, each group and the list ordered by title; none when
// `stop` is requested before the title pass ends.
std::optional<std::vector<std::vector<RemoteDocument>>> duplicateGroups(const std::vector<RemoteDocument>& documents,
                                                                        const std::string& locale,
                                                                        std::stop_token stop = {});

}  // namespace LibraryCatalogDuplicateFinder

}  // namespace quillar
