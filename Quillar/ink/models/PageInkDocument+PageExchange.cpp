// The document's ink exchanged with the outside: the pages of a backup, pages restored from the backup, the previous
// generation of a page file, and the per-page attributes of a sidecar copied into the caches.
#include "Quillar/ink/models/PageInkDocument.h"
#include "Platform/files/AtomicFile.h"
#include "Platform/ink/DrawingLimits.h"

namespace quillar {

namespace {
// The previous generation of a page file is a drawing; no drawing the store writes is near this size.
constexpr std::size_t largestPreviousPageBytes = std::size_t(64) << 20;

bool epochUnchanged(const PageInkCaches::Locked& s, PageInkCaches::Page page,
                    const std::map<PageInkCaches::Page, std::uint64_t>& snapshot) {
    auto now = s.writeEpochByPage.find(page);
    auto then = snapshot.find(page);
    if (now == s.writeEpochByPage.end() || then == snapshot.end())
        return now == s.writeEpochByPage.end() && then == snapshot.end();
    return now->second == then->second;
}
}  // namespace

std::vector<RemoteInkPage> PageInkDocument::backupPages(const std::vector<Page>& pages,
                                                        const InkSidecar& sidecar) const {
    std::vector<RemoteInkPage> result;
    result.reserve(pages.size());
    const std::string emptyData = Drawing().encode();
    for (Page page : pages) {
        const std::string key = InkSidecar::pageKey(page);
        auto ink = sidecar.pages.find(key);
        auto tombstone = sidecar.tombstones.find(key);
        RemoteInkPage remote;
        remote.pageIndex = page;
        if (ink != sidecar.pages.end() && tombstone == sidecar.tombstones.end()) {
            remote.drawingData = ink->second.drawingData;
            remote.updatedAt = ink->second.updatedAt;
            if (auto space = sidecar.readingSpaces.find(key); space != sidecar.readingSpaces.end())
                remote.readingSpace = enumFromRawValue(std::type_identity<ReadingInkSpace>{}, space->second);
        } else {
            remote.drawingData = emptyData;
            remote.updatedAt = tombstone != sidecar.tombstones.end() ? tombstone->second : now();
        }
        result.push_back(std::move(remote));
    }
    return result;
}

std::vector<std::pair<RemoteInkPage, PageInkDocument::Drawing>> PageInkDocument::decodeRemotePages(
    const std::vector<RemoteInkPage>& pages) {
    std::vector<std::pair<RemoteInkPage, Drawing>> decoded;
    for (const auto& page : pages) {
        try {
            decoded.emplace_back(page, Drawing::decode(page.drawingData));
        } catch (const std::exception&) {
            // Not a drawing: left out; the caller reports what it did not get.
        }
    }
    return decoded;
}

PageInkDocument::AppliedPages PageInkDocument::applyRestoredPages(
    Locked& s, Variant variant, const std::vector<std::pair<RemoteInkPage, Drawing>>& pages,
    const std::map<Page, std::uint64_t>& epochSnapshot) {
    AppliedPages applied;
    for (const auto& [remote, drawing] : pages) {
        const Page page = remote.pageIndex;
        if (!epochUnchanged(s, page, epochSnapshot)) continue;  // drawn on since: the user's ink stays
        const bool hadInk = [&] {
            auto it = s.drawingCache.find(page);
            return it != s.drawingCache.end() && !it->second.empty();
        }();
        if (!drawing.empty()) {
            s.drawingCache[page] = drawing;
            if (variant == Variant::reading) {
                if (remote.readingSpace)
                    s.readingSpaceCache[page] = *remote.readingSpace;
                else if (drawingHasOffsetSpaceStrokes(drawing))
                    s.readingSpaceCache[page] = ReadingInkSpace::textFixed;
                else
                    s.readingSpaceCache.erase(page);
            }
        } else {
            s.drawingCache.erase(page);
        }
        // A change prepared against the page before this install must not save the old drawing over it.
        s.advanceWriteEpoch(page);
        s.renewContentVersion(page);
        if (hadInk != !drawing.empty()) applied.presenceChanged = true;
        applied.pages.push_back(page);
        applied.drawings[page] = drawing;
    }
    s.pageCountCache = std::int64_t(s.drawingCache.size());
    return applied;
}

void PageInkDocument::restorePreviousPage(Page page, std::function<void(bool)> done) {
    const std::string fileId = fileId_;
    hop<std::optional<std::string>>(
        [store = store_, fileId, pdf = pdfURL_, page]() -> std::optional<std::string> {
            const auto file = store->packageURL(fileId, pdf) /
                              (InkSidecar::pageKey(page) + ".pkdrawing.previous");
            try {
                return platform::readFile(file, largestPreviousPageBytes);
            } catch (const std::exception&) {
                return std::nullopt;  // no previous generation to bring back
            }
        },
        [this, fileId, page, done = std::move(done)](Outcome<std::optional<std::string>> read) {
            if (fileId_ != fileId || !read.value || !*read.value) {
                if (done) done(false);
                return;
            }
            pendingHistoryAction_[page] = InkHistoryAction::restoredPrevious;
            applyHistory(**read.value, page);
            if (done) done(true);
        });
}

void PageInkDocument::reconcilePageAttributes(Locked& s, const std::vector<Page>& pages,
                                              const std::map<Page, std::uint64_t>& epochSnapshot,
                                              const InkSidecar& sidecar, bool& changed) {
    for (Page page : pages) {
        if (!epochUnchanged(s, page, epochSnapshot)) continue;
        const std::string key = InkSidecar::pageKey(page);
        std::optional<BlockInkIdentity> identity;
        if (auto it = sidecar.blockIdentities.find(key); it != sidecar.blockIdentities.end()) {
            identity = it->second;
            s.blockIdentityCache[page] = it->second;
        } else {
            s.blockIdentityCache.erase(page);
        }
        std::optional<ReadingInkSpace> space;
        if (auto it = sidecar.readingSpaces.find(key); it != sidecar.readingSpaces.end())
            space = enumFromRawValue(std::type_identity<ReadingInkSpace>{}, it->second);
        auto cached = s.readingSpaceCache.find(page);
        const std::optional<ReadingInkSpace> before =
            cached == s.readingSpaceCache.end() ? std::nullopt : std::optional(cached->second);
        if (before != space) changed = true;
        if (space)
            s.readingSpaceCache[page] = *space;
        else
            s.readingSpaceCache.erase(page);
        std::optional<double> width;
        if (auto it = sidecar.readingAnchorWidths.find(key); it != sidecar.readingAnchorWidths.end())
            width = it->second;
        s.updateBucketAttributes(page, identity, space, width);
        if (auto it = sidecar.readingBases.find(key); it != sidecar.readingBases.end())
            s.readingBasisCache[page] = it->second;
        else
            s.readingBasisCache.erase(page);
    }
}

void PageInkDocument::copyPageAttributes(Locked& s, const InkSidecar& sidecar, const std::string& pageKey) {
    auto page = InkSidecar::pageNumber(pageKey);
    if (!page) return;
    if (auto it = sidecar.strokeIDs.find(pageKey); it != sidecar.strokeIDs.end())
        s.strokeIDCache[*page] = it->second;
    else
        s.strokeIDCache.erase(*page);
    s.strokeTombstoneCache.clear();
    for (const auto& [id, date] : sidecar.strokeTombstones) s.strokeTombstoneCache.insert(id);
    if (auto it = sidecar.readingBases.find(pageKey); it != sidecar.readingBases.end())
        s.readingBasisCache[*page] = it->second;
    else
        s.readingBasisCache.erase(*page);
}

std::vector<std::pair<PageInkDocument::Page, std::string>> PageInkDocument::inkedPagesTaskBody(
    const std::weak_ptr<PageInkCaches>& caches) {
    auto held = caches.lock();
    if (!held) return {};
    return held->inkedPageData();
}

}  // namespace quillar
