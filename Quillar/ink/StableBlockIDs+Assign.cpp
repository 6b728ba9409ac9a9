#include <string>
#include <unordered_map>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/ink/StableBlockIDs.h"

namespace quillar {

namespace {

using IDMap = std::unordered_map<std::string, std::string>;
using TitlePaths = std::unordered_map<std::string, std::vector<std::string>>;

constexpr std::string_view stableBlockIDPrefix = "b1:";
constexpr std::string_view sectionIDPrefix = "heuristic-";
// Outlines come from files: the walk stops this deep (the outline builder never makes deeper trees).
constexpr int maximumOutlineDepth = 256;

void collectTitlePaths(const DocumentOutlineNode& node, const std::vector<std::string>& parentPath, int depth,
                       TitlePaths& paths) {
    if (depth > maximumOutlineDepth) return;
    std::vector<std::string> path = parentPath;
    path.push_back(normalizedBlockText(node.title));
    paths[node.id] = path;
    for (const auto& child : node.children) collectTitlePaths(child, path, depth + 1, paths);
}

std::string renamed(const std::string& id, const IDMap& map) {
    auto found = map.find(id);
    return found == map.end() ? id : found->second;
}

std::string idKey(const DocumentBlock& block, const std::string& text, const std::vector<std::string>& sectionPath) {
    std::string key(rawValue(block.kind));
    key += '\n';
    if (block.kind == DocumentBlockKind::heading) {
        for (std::size_t i = 0; i + 1 < sectionPath.size(); ++i) {
            if (i > 0) key += '/';
            key += sectionPath[i];
        }
        key += '\n';
    }
    key += text;
    if (text.empty()) {
        std::int64_t page = block.quads.empty() ? 0 : block.quads.front().page;
        key += "page:" + std::to_string(page) + "\norder:" + std::to_string(block.readingOrder);
    }
    return key;
}

DocumentOutlineNode remapNode(const DocumentOutlineNode& node, const IDMap& sectionIDs, const IDMap& blockIDs,
                              int depth) {
    DocumentOutlineNode out = node;
    out.id = renamed(node.id, sectionIDs);
    for (auto& id : out.blockIds) id = renamed(id, blockIDs);
    if (depth >= maximumOutlineDepth) return out;
    for (auto& child : out.children) child = remapNode(child, sectionIDs, blockIDs, depth + 1);
    return out;
}

}  // namespace

TitlePaths outlineTitlePaths(const std::vector<DocumentOutlineNode>& outline) {
    TitlePaths paths;
    for (const auto& node : outline) collectTitlePaths(node, {}, 0, paths);
    return paths;
}

DocumentOutlineNode remapOutlineNode(const DocumentOutlineNode& node, const IDMap& sectionIDs,
                                     const IDMap& blockIDs) {
    return remapNode(node, sectionIDs, blockIDs, 0);
}

bool hasOccurrenceNumber(std::string_view id) { return id.find('#') != std::string_view::npos; }

DocumentAST assignStableBlockIDs(const DocumentAST& ast) {
    const TitlePaths paths = outlineTitlePaths(ast.outline);
    std::unordered_map<std::string, std::int64_t> uses;
    IDMap blockIDs;
    DocumentAST out = ast;
    for (auto& block : out.blocks) {
        const std::string text = normalizedBlockText(block.text.value_or(""));
        std::vector<std::string> sectionPath;
        if (block.sectionId) {
            if (auto found = paths.find(*block.sectionId); found != paths.end()) sectionPath = found->second;
        }
        std::string base = std::string(stableBlockIDPrefix) + sha256Hex16(idKey(block, text, sectionPath));
        std::int64_t occurrence = ++uses[base];
        std::string id = base;
        if (occurrence >= 2 || graphemeCount(utf16(text)) < 40) id += "#" + std::to_string(occurrence);
        blockIDs[block.id] = id;
        block.id = std::move(id);
        block.sectionPath = std::move(sectionPath);
        block.fingerprint = blockFingerprint(text);
    }
    IDMap sectionIDs;
    for (const auto& [oldID, newID] : blockIDs)
        sectionIDs[std::string(sectionIDPrefix) + oldID] = std::string(sectionIDPrefix) + newID;
    for (auto& block : out.blocks) {
        if (block.sectionId) block.sectionId = renamed(*block.sectionId, sectionIDs);
        if (block.captionBlockId) block.captionBlockId = renamed(*block.captionBlockId, blockIDs);
    }
    for (auto& node : out.outline) node = remapOutlineNode(node, sectionIDs, blockIDs);
    for (auto& mention : out.citationMentions) mention.targetBlockId = renamed(mention.targetBlockId, blockIDs);
    return out;
}

}  // namespace quillar
