#include "Quillar/structure/store/DocumentASTCache.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "Platform/crypto/Digest.h"
#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/structure/store/DocumentASTStore.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

namespace {

constexpr std::size_t summaryEntryLimit = 12;

// The crash marker is one key for the whole process; overlapping builds each hold a place, and the key names the
// latest build still running, so that the first to finish does not wipe the mark of one still running.
struct CrashMarker {
    std::mutex lock;
    std::vector<std::string> running;

    // Nothing is marked once the builds are given up: a build the process drops on purpose is no crash.
    bool beginUnless(const std::atomic<bool>& givenUp, const std::string& fileId) {
        std::lock_guard guard(lock);
        if (givenUp.load()) return false;
        running.push_back(fileId);
        platform::Defaults::standard().setString(DocumentASTCache::inProgressFileIdKey, fileId);
        return true;
    }
    void begin(const std::string& fileId) {
        std::lock_guard guard(lock);
        running.push_back(fileId);
        platform::Defaults::standard().setString(DocumentASTCache::inProgressFileIdKey, fileId);
    }
    void end(const std::string& fileId) {
        std::lock_guard guard(lock);
        if (auto at = std::find(running.rbegin(), running.rend(), fileId); at != running.rend())
            running.erase(std::next(at).base());
        if (running.empty()) platform::Defaults::standard().remove(DocumentASTCache::inProgressFileIdKey);
        else platform::Defaults::standard().setString(DocumentASTCache::inProgressFileIdKey, running.back());
    }
};

CrashMarker& crashMarker() {
    static CrashMarker marker;
    return marker;
}

std::vector<std::string> blockIds(const DocumentAST& ast) {
    std::vector<std::string> ids;
    ids.reserve(ast.blocks.size());
    for (const auto& block : ast.blocks) ids.push_back(block.id);
    return ids;
}

std::filesystem::path preparedStructureFolder(const std::filesystem::path& root) {
    try {
        AccountDataRoot::ensureDirectory(root);
    } catch (const std::exception&) {
        // The store reports nothing either: a save that cannot be made leaves the structure in memory only.
    }
    return DocumentASTStore::structureFolder(root);
}

void reportBuild(const std::optional<DocumentAST>& ast, std::int64_t milliseconds,
                 DocumentASTCache::BuildTrigger trigger) {
    AnalyticsParameters parameters{
        {"success", ast ? "1" : "0"},
        {"pages", ast ? QuillarAnalytics::smallCountBucket(DocumentASTCache::pageCount(*ast)) : "unknown"},
        {"duration_ms", std::to_string(milliseconds)},
        {"duration", QuillarAnalytics::durationBucket(milliseconds)},
        {"source", ast ? std::string(rawValue(ast->source)) : "none"},
        {"trigger", std::string(rawValue(trigger))},
    };
    QuillarAnalytics::trackValue(DocumentASTCache::builtSignal, parameters, static_cast<double>(milliseconds));
}

void saveUnlessRemoved(const DocumentAST& ast, const std::string& sha1, const std::filesystem::path& root,
                       const std::optional<std::string>& accountID) {
    // The account the build started under may have been removed meanwhile: its folder must not come back.
    std::lock_guard guard(AccountDataRoot::dataRootLock());
    if (accountID && AccountDataRoot::removedAccountIDs().contains(*accountID)) return;
    DocumentASTStore::save(ast, sha1, preparedStructureFolder(root));
}

}  // namespace

struct DocumentASTCache::State {
    struct Entry {
        DocumentAST ast;
        std::string contentSha1;
    };
    // A build's value, given once: by the build, or as none when the builds are given up first.
    struct Answer {
        std::promise<std::optional<DocumentAST>> promise;
        std::atomic<bool> given{false};
        void give(std::optional<DocumentAST> value) {
            if (!given.exchange(true)) promise.set_value(std::move(value));
        }
    };
    struct InFlight {
        BuildTask task;
        std::uint64_t token = 0;
        std::shared_ptr<Answer> answer;
    };

    BuildFunction build;
    std::shared_ptr<StructureIndex> index;

    mutable std::mutex lock;
    std::unordered_map<std::string, Entry> cache;
    std::vector<std::string> recency;  // least recently used first
    std::unordered_map<std::string, InFlight> inFlight;
    std::unordered_map<std::string, std::string> builtSha1;  // the bytes of each file's last finished build
    std::uint64_t nextToken = 1;
    std::atomic<bool> givenUp{false};

    void markRecentlyUsed(const std::string& fileId) {
        std::erase(recency, fileId);
        recency.push_back(fileId);
    }

    void insert(const std::string& fileId, DocumentAST ast, std::string sha1) {
        if (!cache.contains(fileId)) recency.push_back(fileId);
        else markRecentlyUsed(fileId);
        cache[fileId] = Entry{std::move(ast), std::move(sha1)};
        while (recency.size() > capacity) {
            cache.erase(recency.front());
            recency.erase(recency.begin());
        }
    }

    std::optional<DocumentAST> runBuild(const std::string& bytes, const std::string& fileId, BuildTrigger trigger,
                                        const std::string& sha1) {
        if (givenUp) return std::nullopt;
        const std::filesystem::path root = AccountDataRoot::activeRoot();
        const std::optional<std::string> accountID = AccountDataRoot::activeAccountID();
        if (auto stored = DocumentASTStore::load(sha1, fileId, preparedStructureFolder(root))) {
            if (index && !index->holdsStructure(fileId, sha1, blockIds(*stored)))
                index->writeStructure(fileId, sha1, *stored);
            return stored;
        }

        if (!crashMarker().beginUnless(givenUp, fileId)) return std::nullopt;
        const auto start = std::chrono::steady_clock::now();
        std::optional<DocumentAST> ast;
        try {
            ast = build(bytes, fileId);
        } catch (const std::exception& error) {
            DiagnosticsLog::append("reading-structure", std::string("build failed: ") + error.what());
        }
        crashMarker().end(fileId);
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        // Given up meanwhile: nothing is kept, so the paper is built again next time.
        if (givenUp) return std::nullopt;
        reportBuild(ast, elapsed.count(), trigger);
        if (!ast) return std::nullopt;

        if (auto line = overlaidTextSummary(*ast)) DiagnosticsLog::append("reading-structure", *line);
        if (auto line = hiddenTextSummary(*ast)) DiagnosticsLog::append("reading-structure", *line);
        saveUnlessRemoved(*ast, sha1, root, accountID);
        if (AccountDataRoot::activeRoot() != root) {
            // The shared index now belongs to another account: this paper's blocks do not go there.
            DiagnosticsLog::append("index", "structure skipped: the active account changed during the build of " + fileId);
        } else if (index) {
            index->writeStructure(fileId, sha1, *ast);
        }
        return ast;
    }
};

std::string_view rawValue(DocumentASTCache::BuildTrigger trigger) {
    return trigger == DocumentASTCache::BuildTrigger::open ? "open" : "background";
}

DocumentASTCache::DocumentASTCache(BuildFunction build, std::shared_ptr<StructureIndex> index)
    : state_(std::make_shared<State>()) {
    state_->build = std::move(build);
    state_->index = std::move(index);
}

DocumentASTCache::~DocumentASTCache() = default;

std::optional<DocumentAST> DocumentASTCache::cachedAST(const std::string& fileId) const {
    std::lock_guard guard(state_->lock);
    auto found = state_->cache.find(fileId);
    if (found == state_->cache.end()) return std::nullopt;
    return found->second.ast;
}

DocumentASTCache::BuildStart DocumentASTCache::startBuild(std::string bytes, const std::string& fileId,
                                                          BuildTrigger trigger) {
    const std::string sha1 = contentSha1(bytes);
    std::lock_guard guard(state_->lock);
    if (auto found = state_->cache.find(fileId); found != state_->cache.end() && found->second.contentSha1 == sha1) {
        state_->markRecentlyUsed(fileId);
        return {BuildStart::Kind::cached, found->second.ast, {}};
    }
    if (auto running = state_->inFlight.find(fileId); running != state_->inFlight.end())
        return {BuildStart::Kind::inFlight, std::nullopt, running->second.task};

    auto answer = std::make_shared<State::Answer>();
    BuildTask task = answer->promise.get_future().share();
    if (state_->givenUp) {
        answer->give(std::nullopt);
        return {BuildStart::Kind::started, std::nullopt, task};
    }
    const std::uint64_t token = state_->nextToken++;
    state_->inFlight[fileId] = {task, token, answer};
    std::thread([state = state_, answer, bytes = std::move(bytes), fileId, trigger, sha1, token] {
        std::optional<DocumentAST> result;
        try {
            result = state->runBuild(bytes, fileId, trigger, sha1);
        } catch (const std::exception& error) {
            DiagnosticsLog::append("reading-structure", std::string("build failed: ") + error.what());
        }
        {
            // A caller that never stores must not leave the file in flight for good.
            std::lock_guard done(state->lock);
            if (result && !state->givenUp) state->builtSha1[fileId] = sha1;
            if (auto entry = state->inFlight.find(fileId); entry != state->inFlight.end() && entry->second.token == token)
                state->inFlight.erase(entry);
        }
        answer->give(std::move(result));
    }).detach();
    return {BuildStart::Kind::started, std::nullopt, task};
}

void DocumentASTCache::store(const std::optional<DocumentAST>& ast, const std::string& fileId) {
    {
        std::lock_guard guard(state_->lock);
        if (auto entry = state_->inFlight.find(fileId); entry != state_->inFlight.end() &&
                                                        entry->second.task.wait_for(std::chrono::seconds(0)) ==
                                                            std::future_status::ready)
            state_->inFlight.erase(entry);
        if (ast) {
            auto sha1 = state_->builtSha1.find(fileId);
            state_->insert(fileId, *ast, sha1 == state_->builtSha1.end() ? std::string() : sha1->second);
        }
    }
    if (!ast) return;
    MainQueue::shared().post([fileId] {
        NotificationCenter::defaultCenter().post(didBuildNotification, {}, {{"fileId", std::any(fileId)}});
    });
}

void DocumentASTCache::giveUpBuilds() {
    std::vector<std::pair<std::string, std::shared_ptr<State::Answer>>> running;
    {
        std::lock_guard guard(state_->lock);
        state_->givenUp = true;
        for (auto& [fileId, entry] : state_->inFlight) running.emplace_back(fileId, entry.answer);
        state_->inFlight.clear();
    }
    for (auto& [fileId, answer] : running) {
        crashMarker().end(fileId);
        answer->give(std::nullopt);
    }
}

void DocumentASTCache::remove(const std::string& fileId) {
    std::lock_guard guard(state_->lock);
    state_->cache.erase(fileId);
    std::erase(state_->recency, fileId);
}

std::optional<std::string> DocumentASTCache::takeInterruptedAnalysisFileId() {
    auto& defaults = platform::Defaults::standard();
    auto id = defaults.stringForKey(inProgressFileIdKey);
    if (!id || id->empty()) return std::nullopt;
    defaults.remove(inProgressFileIdKey);
    return id;
}

std::vector<std::string> DocumentASTCache::sha1HexString(const std::vector<std::uint8_t>& digest) {
    std::vector<std::string> out;
    out.reserve(digest.size());
    for (std::uint8_t byte : digest) {
        char text[3];
        std::snprintf(text, sizeof text, "%02x", byte);
        out.emplace_back(text);
    }
    return out;
}

std::string DocumentASTCache::contentSha1(const std::string& bytes) {
    const auto digest = platform::sha1(bytes);
    std::string joined;
    for (const auto& pair : sha1HexString({digest.begin(), digest.end()})) joined += pair;
    return joined;
}

std::optional<std::string> DocumentASTCache::overlaidTextSummary(const DocumentAST& ast) {
    if (!ast.overlaidLineDrops) return std::nullopt;
    std::int64_t twins = 0, shadows = 0;
    for (const auto& drop : *ast.overlaidLineDrops) {
        twins += drop.twins;
        shadows += drop.shadows;
    }
    if (twins + shadows == 0) return std::nullopt;
    const auto& drops = *ast.overlaidLineDrops;
    std::string line = "overlaid text layer · dropped " + std::to_string(twins + shadows) + " lines on " +
                       std::to_string(drops.size()) + " pages (in place " + std::to_string(twins) +
                       ", second typesetting " + std::to_string(shadows) + ") · ";
    for (std::size_t i = 0; i < std::min(drops.size(), summaryEntryLimit); ++i)
        line += (i ? " p" : "p") + std::to_string(drops[i].page) + ":" + std::to_string(drops[i].twins + drops[i].shadows);
    if (drops.size() > summaryEntryLimit) line += " …";
    return line;
}

std::optional<std::string> DocumentASTCache::hiddenTextSummary(const DocumentAST& ast) {
    if (!ast.hiddenTextDrops) return std::nullopt;
    std::int64_t characters = 0, lines = 0;
    for (const auto& drop : *ast.hiddenTextDrops) {
        characters += drop.characters;
        lines += drop.lines;
    }
    if (characters == 0) return std::nullopt;
    const auto& drops = *ast.hiddenTextDrops;
    std::string line = "text the page does not show · left out " + std::to_string(characters) + " characters (" +
                       std::to_string(lines) + " whole lines) on " + std::to_string(drops.size()) + " pages · ";
    for (std::size_t i = 0; i < std::min(drops.size(), summaryEntryLimit); ++i)
        line += (i ? " p" : "p") + std::to_string(drops[i].page) + ":" + std::to_string(drops[i].characters);
    if (drops.size() > summaryEntryLimit) line += " …";
    return line;
}

namespace {

void highestOutlinePage(const std::vector<DocumentOutlineNode>& nodes, int depth, std::int64_t& highest) {
    if (depth > 256) return;
    for (const auto& node : nodes) {
        if (node.destination) highest = std::max(highest, node.destination->page);
        highestOutlinePage(node.children, depth + 1, highest);
    }
}

}  // namespace

std::int64_t DocumentASTCache::pageCount(const DocumentAST& ast) {
    std::int64_t highest = 0;
    for (const auto& block : ast.blocks)
        for (const auto& quad : block.quads) highest = std::max(highest, quad.page);
    highestOutlinePage(ast.outline, 0, highest);
    return highest;
}

}  // namespace quillar
