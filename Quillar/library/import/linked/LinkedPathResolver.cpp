#include "Quillar/library/import/linked/LinkedPathResolver.h"

#include <algorithm>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

std::u32string toScalars(std::string_view utf8Text) {
    const auto list = scalars(utf16(utf8Text));
    return std::u32string(list.begin(), list.end());
}

std::string toUTF8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool isSeparator(char32_t c) { return c == U'/' || c == U'\\'; }
bool isASCIILetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

std::vector<LinkedPathResolver::Component> componentsOf(std::u32string_view path) {
    std::vector<LinkedPathResolver::Component> out;
    std::size_t start = 0;
    auto close = [&](std::size_t end) {
        const std::u32string_view piece = path.substr(start, end - start);
        if (!piece.empty() && piece != U".") out.push_back({toUTF8(piece), start});
    };
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (!isSeparator(path[i])) continue;
        close(i);
        start = i + 1;
    }
    close(path.size());
    return out;
}

std::optional<std::size_t> rootLengthOf(std::u32string_view path) {
    if (path.size() >= 2 && path[0] == U'\\' && path[1] == U'\\') {
        std::size_t serverEnd = 2;
        while (serverEnd < path.size() && !isSeparator(path[serverEnd])) ++serverEnd;
        if (serverEnd == path.size() || serverEnd == 2) return std::nullopt;
        std::size_t shareEnd = serverEnd + 1;
        while (shareEnd < path.size() && !isSeparator(path[shareEnd])) ++shareEnd;
        if (shareEnd == path.size() || shareEnd == serverEnd + 1) return std::nullopt;
        return shareEnd + 1;
    }
    if (path.size() > 2 && isASCIILetter(path[0]) && path[1] == U':' && isSeparator(path[2])) return 3;
    if (!path.empty() && path[0] == U'/') return 1;
    return std::nullopt;
}

bool isUnsafeScalars(std::u32string_view text) {
    if (text.find(U'\0') != std::u32string_view::npos) return true;
    const auto parts = componentsOf(text);
    return std::any_of(parts.begin(), parts.end(), [](const auto& c) { return c.text == ".."; });
}

// Network-share and drive-letter prefixes are compared without regard to case, as their file systems do.
bool isWindowsPrefix(std::u32string_view from) {
    if (from.size() >= 2 && from[0] == U'\\' && from[1] == U'\\') return true;
    return from.size() >= 3 && isASCIILetter(from[0]) && from[1] == U':' && isSeparator(from[2]);
}

std::string folded(std::string_view text) { return lowercased(nfc(text)); }

std::vector<std::string> texts(const std::vector<LinkedPathResolver::Component>& components) {
    std::vector<std::string> out;
    out.reserve(components.size());
    for (const auto& c : components) out.push_back(c.text);
    return out;
}

// Matching in a listing already in code-point order.
std::optional<LinkedDirectoryEntry> matchSorted(std::string_view name,
                                                const std::vector<LinkedDirectoryEntry>& sorted) {
    // Canonically equivalent texts are exactly those with equal NFC forms, so one pass covers the first two.
    const std::string wanted = nfc(name);
    for (const auto& entry : sorted)
        if (entry.name == name || nfc(entry.name) == wanted) return entry;
    const std::string wantedFolded = lowercased(wanted);
    for (const auto& entry : sorted)
        if (folded(entry.name) == wantedFolded) return entry;
    return std::nullopt;
}

}  // namespace

std::string LinkedPathResolver::rawValue(Via via) {
    switch (via) {
        case Via::relative: return "relative";
        case Via::learned: return "learned";
        case Via::suffix: return "suffix";
    }
    return {};
}

LinkedPathResolver::Outcome LinkedPathResolver::Outcome::found(std::string path, Via via, std::optional<Rule> learnt) {
    return Outcome{Kind::found, std::move(path), via, std::move(learnt)};
}

std::vector<LinkedPathResolver::Component> LinkedPathResolver::components(std::string_view path) {
    return componentsOf(toScalars(path));
}

std::optional<std::size_t> LinkedPathResolver::rootLength(std::string_view path) {
    return rootLengthOf(toScalars(path));
}

bool LinkedPathResolver::isUnsafe(std::string_view text) { return isUnsafeScalars(toScalars(text)); }

std::optional<LinkedDirectoryEntry> LinkedPathResolver::matchEntry(std::string_view name,
                                                                   std::vector<LinkedDirectoryEntry> listing) {
    DirectoryLister::sortByName(listing);
    return matchSorted(name, listing);
}

std::optional<std::string> LinkedPathResolver::walk(const std::vector<std::string>& components,
                                                    DirectoryLister& lister) {
    if (components.empty()) return std::nullopt;
    std::vector<std::string> resolved;
    bool lastIsDirectory = false;
    for (const auto& component : components) {
        const auto match = matchSorted(component, lister.sortedList(resolved));
        if (!match) return std::nullopt;
        resolved.push_back(match->name);  // the spelling on disk
        lastIsDirectory = match->isDirectory;
    }
    if (lastIsDirectory) return std::nullopt;
    std::string joined;
    for (std::size_t i = 0; i < resolved.size(); ++i) joined += (i ? "/" : "") + resolved[i];
    return joined;
}

std::optional<LinkedPathResolver::Outcome> LinkedPathResolver::resolveByRules(const std::vector<Rule>& rules,
                                                                              std::string_view path,
                                                                              DirectoryLister& lister) {
    struct Candidate {
        const Rule* rule;
        std::size_t characters;
    };
    std::vector<Candidate> ordered;
    for (const auto& rule : rules) ordered.push_back({&rule, graphemeCount(utf16(rule.from))});
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Candidate& a, const Candidate& b) { return a.characters > b.characters; });

    const std::u32string scalarsOfPath = toScalars(path);
    for (const auto& candidate : ordered) {
        const std::u32string from = toScalars(candidate.rule->from);
        if (from.size() > scalarsOfPath.size()) continue;
        const std::u32string_view head = std::u32string_view(scalarsOfPath).substr(0, from.size());
        const bool matches = isWindowsPrefix(from)
                                 ? lowercased(utf16(toUTF8(head))) == lowercased(utf16(candidate.rule->from))
                                 : head == from;
        if (!matches) continue;
        std::vector<std::string> walked = texts(components(candidate.rule->to));
        for (auto& c : componentsOf(std::u32string_view(scalarsOfPath).substr(from.size()))) walked.push_back(c.text);
        if (auto found = walk(walked, lister)) return Outcome::found(std::move(*found), Via::learned);
    }
    return std::nullopt;
}

LinkedPathResolver::Outcome LinkedPathResolver::resolve(std::string_view path, DirectoryLister* lister,
                                                        const std::vector<Rule>& rules) {
    if (!lister) return Outcome::of(Outcome::Kind::noBase);
    if (path.empty() || path.size() > maximumPathBytes) return Outcome::of(Outcome::Kind::invalid);
    const std::u32string whole = toScalars(path);

    if (path.starts_with(attachmentsPrefix)) {
        const std::u32string_view rest = std::u32string_view(whole).substr(attachmentsPrefix.size());
        if (isUnsafeScalars(rest)) return Outcome::of(Outcome::Kind::unsafe);
        if (auto found = walk(texts(componentsOf(rest)), *lister))
            return Outcome::found(std::move(*found), Via::relative);
        if (auto byRule = resolveByRules(rules, path, *lister)) return *byRule;
        return Outcome::of(Outcome::Kind::notFound);
    }

    const auto root = rootLengthOf(whole);
    if (!root) return Outcome::of(Outcome::Kind::invalid);
    const std::u32string_view rest = std::u32string_view(whole).substr(*root);
    if (isUnsafeScalars(rest)) return Outcome::of(Outcome::Kind::unsafe);
    if (auto byRule = resolveByRules(rules, path, *lister)) return *byRule;

    auto tail = componentsOf(rest);
    for (auto& c : tail) c.offset += *root;
    for (std::size_t k = tail.size(); k >= 1; --k) {
        const std::size_t first = tail.size() - k;
        std::vector<std::string> walked;
        for (std::size_t i = first; i < tail.size(); ++i) walked.push_back(tail[i].text);
        if (auto found = walk(walked, *lister)) {
            Rule learnt{toUTF8(std::u32string_view(whole).substr(0, tail[first].offset)), ""};
            return Outcome::found(std::move(*found), Via::suffix, std::move(learnt));
        }
    }
    return Outcome::of(Outcome::Kind::notFound);
}

std::optional<LinkedPathResolver::Rule> LinkedPathResolver::learnRule(std::string_view storedPath,
                                                                      std::string_view locatedPath) {
    const std::u32string stored = toScalars(storedPath);
    std::size_t start = 0;
    if (storedPath.starts_with(attachmentsPrefix))
        start = attachmentsPrefix.size();
    else if (auto root = rootLengthOf(stored))
        start = *root;
    auto storedComponents = componentsOf(std::u32string_view(stored).substr(start));
    for (auto& c : storedComponents) c.offset += start;

    std::vector<std::string> located;  // empty pieces kept; "\" is an ordinary character here
    std::size_t pieceStart = 0;
    for (std::size_t i = 0; i <= locatedPath.size(); ++i) {
        if (i == locatedPath.size() || locatedPath[i] == '/') {
            located.emplace_back(locatedPath.substr(pieceStart, i - pieceStart));
            pieceStart = i + 1;
        }
    }

    std::size_t matched = 0;
    while (matched < storedComponents.size() && matched < located.size() &&
           folded(storedComponents[storedComponents.size() - 1 - matched].text) ==
               folded(located[located.size() - 1 - matched]))
        ++matched;
    if (storedComponents.empty() || matched == 0) return std::nullopt;

    const auto& firstMatched = storedComponents[storedComponents.size() - matched];
    std::string to;
    for (std::size_t i = 0; i + matched < located.size(); ++i) to += located[i] + "/";
    return Rule{toUTF8(std::u32string_view(stored).substr(0, firstMatched.offset)), to};
}

}  // namespace quillar
