#include "Quillar/structure/legacy/ShippedStructure11/blocks/BlockIdentity.h"

#include <array>
#include <utility>

#include "Quillar/foundation/text/Regex.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/ink/StableBlockIDs.h"

namespace quillar::ShippedStructure11 {

namespace {

const Regex& superscriptDigitsPattern() {
    static const Regex pattern{u"[¹²³⁰⁴-⁹]+"};
    return pattern;
}
const Regex& hyphenJoinPattern() {
    static const Regex pattern{u"(\\p{L})- (\\p{Ll})"};
    return pattern;
}
const Regex& bracketCitationPattern() {
    static const Regex pattern{u"\\s*\\[\\d{1,4}(?:\\s*[,\\-]\\s*\\d{1,4})*\\]"};
    return pattern;
}
const Regex& authorYearCitationPattern() {
    static const Regex pattern{u"\\s*\\([^()]{0,120}?\\b(?:19|20)\\d{2}[a-z]?\\b[^()]{0,60}\\)"};
    return pattern;
}
const Regex& whitespaceRunPattern() {
    static const Regex pattern{u"\\s+"};
    return pattern;
}
const Regex& trailingPageNumberPattern() {
    static const Regex pattern{u" \\d{1,4}$"};
    return pattern;
}

constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 11> punctuationFolds{{
    {u"\u201C", u"\""},
    {u"\u201D", u"\""},
    {u"\u201E", u"\""},
    {u"\u2018", u"'"},
    {u"\u2019", u"'"},
    {u"\u201A", u"'"},
    {u"\u2013", u"-"},
    {u"\u2014", u"-"},
    {u"\u2010", u"-"},
    {u"\u2011", u"-"},
    {u"\u2026", u"..."},
}};

constexpr std::string_view identityPrefix = "b1:";

std::u16string replacingAll(const std::u16string& text, std::u16string_view target, std::u16string_view by) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(target); at != std::u16string::npos; at = text.find(target, from)) {
        out.append(text, from, at - from);
        out.append(by);
        from = at + target.size();
    }
    out.append(text, from, std::u16string::npos);
    return out;
}

template <class Map>
const typename Map::mapped_type* lookup(const Map& map, const typename Map::key_type& key) {
    auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

std::string joined(const std::vector<std::string>& parts, std::size_t count, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

// The text whose digest names the block: kind, a heading's parent path, the normalised text, and where the block
// stands when it says nothing.
std::string identityText(const DocumentBlock& block, const std::string& normalized,
                         const std::vector<std::string>& path) {
    std::string text(rawValue(block.kind));
    text += '\n';
    if (block.kind == DocumentBlockKind::heading) {
        text += joined(path, path.empty() ? 0 : path.size() - 1, "/");
        text += '\n';
    }
    text += normalized;
    if (normalized.empty()) {
        std::int64_t page = block.quads.empty() ? 0 : block.quads.front().page;
        text += "page:" + std::to_string(page) + "\norder:" + std::to_string(block.readingOrder);
    }
    return text;
}

}  // namespace

std::u16string normalizedBlockText(std::u16string_view input) {
    std::u16string text = superscriptDigitsPattern().replacingMatches(input, u"");
    text = lowercased(nfkc(text));
    for (const auto& [from, to] : punctuationFolds) text = replacingAll(text, from, to);
    text = hyphenJoinPattern().replacingMatches(text, u"$1$2");
    text = bracketCitationPattern().replacingMatches(text, u"");
    text = authorYearCitationPattern().replacingMatches(text, u"");
    text = trimmingWhitespaceAndNewlines(whitespaceRunPattern().replacingMatches(text, u" "));
    if (graphemeCount(text) < 81) return text;
    return trailingPageNumberPattern().replacingMatches(text, u"");
}

std::string normalizedBlockText(std::string_view text) { return utf8(normalizedBlockText(utf16(text))); }

void collectSectionPaths(const DocumentOutlineNode& node, const std::vector<std::string>& pathAbove,
                         SectionPaths& paths) {
    std::vector<std::string> path = pathAbove;
    path.push_back(normalizedBlockText(std::string_view(node.title)));
    paths[node.id] = path;
    for (const auto& child : node.children) collectSectionPaths(child, path, paths);
}

DocumentOutlineNode remapOutlineNode(const DocumentOutlineNode& node,
                                     const std::map<std::string, std::string>& headingIds,
                                     const std::map<std::string, std::string>& renames) {
    DocumentOutlineNode out = node;
    if (auto id = lookup(headingIds, node.id)) out.id = *id;
    for (auto& blockId : out.blockIds)
        if (auto renamed = lookup(renames, blockId)) blockId = *renamed;
    for (auto& child : out.children) child = remapOutlineNode(child, headingIds, renames);
    return out;
}

DocumentAST assignBlockIdentities(const DocumentAST& ast) {
    SectionPaths paths;
    for (const auto& node : ast.outline) collectSectionPaths(node, {}, paths);

    std::map<std::string, std::string> renames;
    std::map<std::string, std::int64_t> counts;
    DocumentAST out = ast;
    for (auto& block : out.blocks) {
        const std::string normalized = normalizedBlockText(std::string_view(block.text ? *block.text : std::string()));
        std::vector<std::string> path;
        if (block.sectionId && !paths.empty())
            if (auto found = lookup(paths, *block.sectionId)) path = *found;

        std::string key = std::string(identityPrefix) + sha256Hex16(identityText(block, normalized, path));
        std::int64_t occurrence = ++counts[key];
        if (graphemeCount(utf16(normalized)) < 40 || occurrence >= 2) key += "#" + std::to_string(occurrence);

        renames[block.id] = key;
        block.id = key;
        block.sectionPath = std::move(path);
        block.fingerprint = blockFingerprint(normalized);
    }

    std::map<std::string, std::string> headingIds;
    for (const auto& [from, to] : renames) headingIds["heuristic-" + from] = "heuristic-" + to;

    for (auto& block : out.blocks) {
        if (block.sectionId)
            if (auto mapped = lookup(headingIds, *block.sectionId)) block.sectionId = *mapped;
        if (block.captionBlockId)
            if (auto mapped = lookup(renames, *block.captionBlockId)) block.captionBlockId = *mapped;
    }
    for (auto& node : out.outline) node = remapOutlineNode(node, headingIds, renames);
    for (auto& mention : out.citationMentions)
        if (auto mapped = lookup(renames, mention.targetBlockId)) mention.targetBlockId = *mapped;
    return out;
}

}  // namespace quillar::ShippedStructure11
