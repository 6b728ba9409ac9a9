#pragma once
// Finds a linked attachment's file below the linked base folder from the path the reference manager stored: a
// path relative to its attachment base ("attachments:…"), or an absolute path of the computer that added the
// file (a home-folder path, a drive-letter path, a network share path). Pure: the folders are read through the
// lister that the caller hands in. Paths are sequences of Unicode scalars: lengths and offsets count scalars.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/library/import/linked/DirectoryLister.h"

namespace quillar {

class LinkedPathResolver {
public:
    // A stored path beginning with `from` continues inside the base folder at `to` (empty, or folder names each
    // followed by "/") and the rest of the stored path.
    struct Rule {
        std::string from;
        std::string to;
        bool operator==(const Rule&) const = default;
    };

    enum class Via { relative, learned, suffix };
    static std::string rawValue(Via via);

    struct Outcome {
        enum class Kind { found, noBase, invalid, unsafe, notFound };
        Kind kind = Kind::notFound;
        std::string path;  // found: relative to the base folder, components joined with "/"
        Via via = Via::relative;
        std::optional<Rule> learnt;  // found by the suffix route: the rule that finds the next paper of its folder

        static Outcome found(std::string path, Via via, std::optional<Rule> learnt = std::nullopt);
        static Outcome of(Kind kind) { return Outcome{kind, {}, Via::relative, std::nullopt}; }
        bool operator==(const Outcome&) const = default;
    };

    struct Component {
        std::string text;
        std::size_t offset = 0;  // of its first scalar in the scanned text
        bool operator==(const Component&) const = default;
    };

    static constexpr std::string_view attachmentsPrefix = "attachments:";
    // No real stored path is longer; a longer one is refused as invalid, which bounds the suffix search.
    static constexpr std::size_t maximumPathBytes = 4096;

    // "/" and "\" separate; empty components and "." are dropped.
    static std::vector<Component> components(std::string_view path);
    // The length of the path's root: after "\\server\share\", 3 for "C:\" or "c:/", 1 for "/"; none for a
    // relative or malformed path.
    static std::optional<std::size_t> rootLength(std::string_view path);
    // A NUL anywhere, or a ".." component.
    static bool isUnsafe(std::string_view text);
    // The entry of the listing that stands for `name`: the same text, then the same in NFC, then the same in NFC
    // and lower case, each pass in code-point order of the names.
    static std::optional<LinkedDirectoryEntry> matchEntry(std::string_view name,
                                                          std::vector<LinkedDirectoryEntry> listing);
    // Walks the components from the base folder, each matched in its folder's listing; the path on disk of the
    // file reached, or none when a component is missing or the last one is a folder. Throws what the lister throws.
    static std::optional<std::string> walk(const std::vector<std::string>& components, DirectoryLister& lister);
    static std::optional<Outcome> resolveByRules(const std::vector<Rule>& rules, std::string_view path,
                                                 DirectoryLister& lister);
    // Without a lister: noBase. Throws only what the lister throws.
    static Outcome resolve(std::string_view path, DirectoryLister* lister, const std::vector<Rule>& rules);
    // The rule to learn when the file stored at `storedPath` was located by hand at `locatedPath` (relative to the
    // base folder, "/"-separated); none when their trailing names have nothing in common.
    static std::optional<Rule> learnRule(std::string_view storedPath, std::string_view locatedPath);
};

}  // namespace quillar
