#include "Quillar/library/panels/OpenDocumentsSession.h"

#include <algorithm>
#include <utility>

#include "Quillar/foundation/preferences/Preferences.h"

namespace quillar {

OpenDocumentsSession::OpenDocumentsSession()
    : OpenDocumentsSession(SystemUptime::sharedPointer(), [] { return Preferences::shelfCardActivation(); }) {}

OpenDocumentsSession::OpenDocumentsSession(std::shared_ptr<SystemUptime> uptime, ShelfActivationReader shelfActivation)
    : uptime_(std::move(uptime)), shelfActivation_(std::move(shelfActivation)) {}

OpenDocumentsSession& OpenDocumentsSession::shared() {
    static auto* session = new OpenDocumentsSession;
    return *session;
}

std::uint64_t OpenDocumentsSession::addObserver(Observer observer) {
    const std::uint64_t id = nextObserverId_++;
    observers_.emplace(id, std::move(observer));
    return id;
}

void OpenDocumentsSession::removeObserver(std::uint64_t id) { observers_.erase(id); }

void OpenDocumentsSession::announce() {
    const auto observers = observers_;  // an observer may remove itself
    for (const auto& [id, observer] : observers)
        if (observer.willChange) observer.willChange();
}

void OpenDocumentsSession::notify(const std::function<void()>& change) {
    const bool swappedBefore = panesSwapped_;
    announce();
    change();
    ++revision_;
    const auto observers = observers_;
    for (const auto& [id, observer] : observers)
        if (observer.revisionChanged) observer.revisionChanged();
    if (swappedBefore != panesSwapped_)
        for (const auto& [id, observer] : observers)
            if (observer.panesSwappedChanged) observer.panesSwappedChanged();
}

void OpenDocumentsSession::setPanesSwapped(bool swapped) {
    if (swapped == panesSwapped_) return;
    announce();
    panesSwapped_ = swapped;
    const auto observers = observers_;
    for (const auto& [id, observer] : observers)
        if (observer.panesSwappedChanged) observer.panesSwappedChanged();
}

std::optional<std::size_t> OpenDocumentsSession::indexOf(const std::string& fileId) const {
    for (std::size_t i = 0; i < papers_.size(); ++i)
        if (papers_[i].fileId == fileId) return i;
    return std::nullopt;
}

std::optional<OpenPaper> OpenDocumentsSession::paperWithId(const std::optional<std::string>& fileId) const {
    if (!fileId) return std::nullopt;
    if (auto index = indexOf(*fileId)) return papers_[*index];
    return std::nullopt;
}

std::optional<ReaderDocumentSnapshot> OpenDocumentsSession::snapshot(const std::string& fileId) const {
    auto found = snapshots_.find(fileId);
    if (found == snapshots_.end()) return std::nullopt;
    return found->second;
}

void OpenDocumentsSession::setAllIds(const std::string& fileId) {
    leftFileId_ = fileId;
    rightFileId_ = fileId;
    activeFileId_ = fileId;
}

bool OpenDocumentsSession::allIdsAre(const std::string& fileId) const {
    return leftFileId_ == fileId && rightFileId_ == fileId && activeFileId_ == fileId;
}

// ---- opening from elsewhere than the shelf

void OpenDocumentsSession::ignoreShelfSelectAfterOutsideOpen() {
    ignoreShelfSelectUntilUptime_ = currentUptime() + outsideOpenSelectGuardSeconds;
}

bool OpenDocumentsSession::shelfSelectAllowed() const { return currentUptime() >= ignoreShelfSelectUntilUptime_; }

void OpenDocumentsSession::collapseShelfAfterOutsideOpen() {
    if (!shelfExpanded_) return;
    notify([&] { shelfExpanded_ = false; });
}

// ---- opening and removing

void OpenDocumentsSession::showAloneQuietly(const std::string& fileId) {
    setAllIds(fileId);
    focusedPane_ = ReaderPane::left;
    panesSwapped_ = false;
}

void OpenDocumentsSession::open(const OpenPaper& paper) {
    notify([&] {
        if (auto index = indexOf(paper.fileId)) {
            papers_[*index] = paper;
            if (!leftFileId_ && !rightFileId_) showAloneQuietly(paper.fileId);
            return;
        }
        while (papers_.size() > maximumPapers - 1) {
            const std::string dropped = papers_.front().fileId;
            papers_.erase(papers_.begin());
            snapshots_.erase(dropped);
            repairPanes(dropped, papers_.empty() ? std::nullopt : std::optional(papers_.front().fileId));
        }
        const bool wasEmpty = papers_.empty();
        papers_.push_back(paper);
        if (wasEmpty || (!leftFileId_ && !rightFileId_)) showAloneQuietly(paper.fileId);
    });
}

void OpenDocumentsSession::repairPanes(const std::string& removed, const std::optional<std::string>& replacement) {
    if (leftFileId_ == removed) leftFileId_ = (rightFileId_ && *rightFileId_ != removed) ? rightFileId_ : replacement;
    if (rightFileId_ == removed) rightFileId_ = (leftFileId_ && *leftFileId_ != removed) ? leftFileId_ : replacement;
    if (activeFileId_ == removed) {
        const auto& focused = paneId(focusedPane_);
        if (focused) activeFileId_ = focused;
        else if (leftFileId_) activeFileId_ = leftFileId_;
        else if (rightFileId_) activeFileId_ = rightFileId_;
        else activeFileId_ = replacement;
    }
    if (!leftFileId_ && !rightFileId_ && replacement) setAllIds(*replacement);
}

void OpenDocumentsSession::removePaper(const std::string& fileId) {
    auto index = indexOf(fileId);
    if (!index) return;
    notify([&] {
        papers_.erase(papers_.begin() + std::ptrdiff_t(*index));
        snapshots_.erase(fileId);
        std::optional<std::string> replacement;
        if (*index < papers_.size()) replacement = papers_[*index].fileId;
        else if (!papers_.empty()) replacement = papers_.back().fileId;
        repairPanes(fileId, replacement);
        if (papers_.empty()) shelfExpanded_ = false;
    });
}

void OpenDocumentsSession::close(const std::string& fileId, std::function<void()> completion) {
    if (!isOpen(fileId)) {
        if (completion) completion();
        return;
    }
    auto finish = [this, fileId, completion = std::move(completion)] {
        removePaper(fileId);
        if (completion) completion();
    };
    if (prepareClose) prepareClose(fileId, std::move(finish));
    else finish();
}

void OpenDocumentsSession::closeAll() {
    if (papers_.empty() && !activeFileId_ && !leftFileId_ && !rightFileId_ && !shelfExpanded_) return;
    notify([&] {
        papers_.clear();
        snapshots_.clear();
        activeFileId_.reset();
        leftFileId_.reset();
        rightFileId_.reset();
        focusedPane_ = ReaderPane::left;
        shelfExpanded_ = false;
        readerShowsSinglePane_ = false;
        panesSwapped_ = false;
    });
}

// ---- placing papers in panes

void OpenDocumentsSession::show(const std::string& fileId, ReaderPane pane, bool makeActive) {
    if (!isOpen(fileId)) return;
    notify([&] {
        paneId(pane) = fileId;
        if (makeActive) {
            focusedPane_ = pane;
            activeFileId_ = fileId;
        }
    });
}

void OpenDocumentsSession::showAlone(const std::string& fileId) {
    if (!isOpen(fileId)) return;
    notify([&] {
        setAllIds(fileId);
        panesSwapped_ = false;
    });
}

void OpenDocumentsSession::showPair(const std::string& fileId, ReaderPane pane, const std::string& partnerFileId,
                                    bool swapped) {
    if (fileId == partnerFileId || !isOpen(fileId) || !isOpen(partnerFileId)) return;
    notify([&] {
        paneId(pane) = fileId;
        paneId(pane == ReaderPane::right ? ReaderPane::left : ReaderPane::right) = partnerFileId;
        focusedPane_ = pane;
        activeFileId_ = fileId;
        readerShowsSinglePane_ = false;
        panesSwapped_ = swapped;
    });
}

void OpenDocumentsSession::placeInFocusedPane(const std::string& fileId,
                                              const std::optional<std::string>& partnerFileId) {
    if (!isOpen(fileId)) return;
    notify([&] {
        paneId(focusedPane_) = fileId;
        if (partnerFileId && isOpen(*partnerFileId))
            paneId(focusedPane_ == ReaderPane::right ? ReaderPane::left : ReaderPane::right) = partnerFileId;
        activeFileId_ = fileId;
    });
}

void OpenDocumentsSession::activate(const std::string& fileId) {
    if (!isOpen(fileId)) return;
    if (readerShowsSinglePane_) {
        if (allIdsAre(fileId) && focusedPane_ == ReaderPane::left) return;
        notify([&] {
            setAllIds(fileId);
            focusedPane_ = ReaderPane::left;
            panesSwapped_ = false;
        });
        return;
    }
    if (shelfActivation_() == ShelfCardActivationMode::bothPanes) {
        if (allIdsAre(fileId)) return;
        notify([&] {
            setAllIds(fileId);
            panesSwapped_ = false;
        });
        return;
    }
    if (paneId(focusedPane_) == fileId) {
        if (activeFileId_ == fileId) return;
        notify([&] { activeFileId_ = fileId; });
        return;
    }
    notify([&] {
        paneId(focusedPane_) = fileId;
        activeFileId_ = fileId;
    });
}

void OpenDocumentsSession::focus(ReaderPane pane) {
    const std::optional<std::string> paneFile = paneId(pane);
    if (pane == focusedPane_ && paneFile == activeFileId_) return;  // both present and equal, or both absent
    notify([&] {
        focusedPane_ = pane;
        if (paneFile) activeFileId_ = paneFile;
    });
}

void OpenDocumentsSession::showSingle(const std::string& fileId) {
    readerShowsSinglePane_ = true;
    if (isOpen(fileId)) {
        if (allIdsAre(fileId) && focusedPane_ == ReaderPane::left) return;
        notify([&] {
            setAllIds(fileId);
            focusedPane_ = ReaderPane::left;
        });
    } else if (focusedPane_ == ReaderPane::right) {
        focus(ReaderPane::left);
    }
}

void OpenDocumentsSession::showDual(const std::string& left, const std::string& right, ReaderPane focused) {
    readerShowsSinglePane_ = false;
    if (papers_.empty() || !isOpen(left) || !isOpen(right)) return;
    const std::string& focusedFile = focused == ReaderPane::right ? right : left;
    if (leftFileId_ == left && rightFileId_ == right && focusedPane_ == focused && activeFileId_ == focusedFile) return;
    notify([&] {
        leftFileId_ = left;
        rightFileId_ = right;
        focusedPane_ = focused;
        activeFileId_ = focusedFile;
    });
}

OpenDocumentsSession::StepResult OpenDocumentsSession::step(int offset) {
    if (papers_.empty()) return StepResult::none;
    std::optional<std::string> anchor;
    if (!readerShowsSinglePane_ && shelfActivation_() == ShelfCardActivationMode::activePane)
        anchor = paneId(focusedPane_);
    else
        anchor = leftFileId_ ? leftFileId_ : activeFileId_;
    if (!anchor) return StepResult::none;
    const auto index = indexOf(*anchor);
    if (!index) return StepResult::none;
    const long long target = static_cast<long long>(*index) + offset;
    if (target < 0 || target >= static_cast<long long>(papers_.size()))
        return offset < 0 ? StepResult::beforeFirst : StepResult::pastLast;
    if (papers_[std::size_t(target)].fileId == *anchor) return StepResult::none;
    activate(papers_[std::size_t(target)].fileId);
    return StepResult::moved;
}

void OpenDocumentsSession::move(const std::string& fileId, int index) {
    const auto current = indexOf(fileId);
    if (!current) return;
    const auto target = std::size_t(std::clamp(index, 0, int(papers_.size()) - 1));
    if (target == *current) return;
    notify([&] {
        OpenPaper paper = std::move(papers_[*current]);
        papers_.erase(papers_.begin() + std::ptrdiff_t(*current));
        papers_.insert(papers_.begin() + std::ptrdiff_t(target), std::move(paper));
    });
}

// ---- shelf

void OpenDocumentsSession::expandShelf() {
    if (papers_.empty() || shelfExpanded_) return;
    notify([&] {
        shelfExpanded_ = true;
        shelfExpandedAtUptime_ = currentUptime();
    });
}

void OpenDocumentsSession::collapseShelf() {
    if (!shelfExpanded_ || currentUptime() - shelfExpandedAtUptime_ <= collapseGuardSeconds) return;
    notify([&] { shelfExpanded_ = false; });
}

// ---- pending navigation

void OpenDocumentsSession::queueJump(const NoteSource::Target& target, const std::optional<std::string>& fileId,
                                     const std::optional<std::string>& documentId) {
    if (fileId && !fileId->empty()) {
        pendingJumps_[*fileId] = target.page;
        pendingReveals_["file:" + *fileId] = target;
        pendingInkHits_.erase(*fileId);
    } else if (documentId && !documentId->empty()) {
        pendingReveals_["doc:" + *documentId] = target;
    }
}

void OpenDocumentsSession::queueInkHit(const std::string& fileId, int bucket, TimePoint at) {
    if (fileId.empty()) return;
    pendingJumps_.erase(fileId);
    pendingReveals_.erase("file:" + fileId);
    pendingInkHits_[fileId] = InkHit{bucket, at};
}

bool OpenDocumentsSession::hasPendingNavigation(const std::string& fileId,
                                                const std::optional<std::string>& documentId) const {
    return pendingJumps_.contains(fileId) || pendingReveals_.contains("file:" + fileId) ||
           pendingInkHits_.contains(fileId) ||
           (documentId && !documentId->empty() && pendingReveals_.contains("doc:" + *documentId));
}

std::optional<int> OpenDocumentsSession::takePendingJump(const std::string& fileId) {
    auto found = pendingJumps_.find(fileId);
    if (found == pendingJumps_.end()) return std::nullopt;
    const int page = found->second;
    pendingJumps_.erase(found);
    return page;
}

std::optional<NoteSource::Target> OpenDocumentsSession::takePendingReveal(
    const std::string& fileId, const std::optional<std::string>& documentId) {
    auto take = [&](const std::string& key) -> std::optional<NoteSource::Target> {
        auto found = pendingReveals_.find(key);
        if (found == pendingReveals_.end()) return std::nullopt;
        NoteSource::Target target = std::move(found->second);
        pendingReveals_.erase(found);
        return target;
    };
    if (auto byFile = take("file:" + fileId)) return byFile;
    if (documentId && !documentId->empty()) return take("doc:" + *documentId);
    return std::nullopt;
}

std::optional<int> OpenDocumentsSession::takePendingInkHit(const std::string& fileId, TimePoint now) {
    auto found = pendingInkHits_.find(fileId);
    if (found == pendingInkHits_.end()) return std::nullopt;
    const InkHit hit = found->second;
    pendingInkHits_.erase(found);
    if (std::chrono::duration<double>(now - hit.at).count() > inkHitLifetimeSeconds) return std::nullopt;
    return hit.bucket;
}

bool OpenDocumentsSession::takePendingLinkedPages(const std::optional<std::string>& leftFileId,
                                                  const std::optional<std::string>& rightFileId) {
    if (!pendingLinkedPages_) return false;
    const LinkedPages stored = *std::exchange(pendingLinkedPages_, std::nullopt);
    return leftFileId && rightFileId && *leftFileId == stored.left && *rightFileId == stored.right;
}

}  // namespace quillar
