#pragma once
// The papers open in the reader of the window: at most eight in shelf order, which paper each pane shows, the
// focused pane and the active paper, one pane or two, the shelf of cards, the reader's saved view state per paper
// and the navigation waiting for a paper to be shown (page jumps, reveals, ink hits, a pair of pages to link).
//
// Main thread only. Every change that observers see is announced first, applied, then counted in `revision`
// ("notify"); `panesSwapped` also reports its own changes. Operations on a paper that is not open change nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/SystemUptime.h"
#include "Quillar/foundation/preferences/ShelfCardActivationMode.h"
#include "Quillar/library/OpenPaper.h"
#include "Quillar/notes/NoteSource.h"
#include "Quillar/reader/ReaderDocumentSnapshot.h"
#include "Quillar/reader/ReaderPane.h"

namespace quillar {

class OpenDocumentsSession {
public:
    static constexpr std::size_t maximumPapers = 8;
    // A shelf card tap that follows an open from elsewhere this soon is taken as part of that open.
    static constexpr double outsideOpenSelectGuardSeconds = 0.55;
    // A collapse asked for this soon after the shelf expanded belongs to the expanding gesture and is ignored.
    static constexpr double collapseGuardSeconds = 0.4;
    // Ink hits older than this when the reader takes them are dropped.
    static constexpr double inkHitLifetimeSeconds = 120;

    enum class StepResult { moved, beforeFirst, pastLast, none };
    struct InkHit {
        int bucket = 0;
        TimePoint at;
    };
    struct LinkedPages {
        std::string left;
        std::string right;
        bool operator==(const LinkedPages&) const = default;
    };
    using ShelfActivationReader = std::function<ShelfCardActivationMode()>;
    // Work that must finish before a paper leaves: called with the file id and a continuation to call (on the main
    // thread) when done.
    using PrepareClose = std::function<void(const std::string& fileId, std::function<void()> done)>;

    struct Observer {
        std::function<void()> willChange;
        std::function<void()> revisionChanged;
        std::function<void()> panesSwappedChanged;
    };

    // The shared session reads the process-wide uptime and the stored shelf card activation.
    OpenDocumentsSession();
    OpenDocumentsSession(std::shared_ptr<SystemUptime> uptime, ShelfActivationReader shelfActivation);
    OpenDocumentsSession(const OpenDocumentsSession&) = delete;
    OpenDocumentsSession& operator=(const OpenDocumentsSession&) = delete;

    // The one session of the process, made on first use and kept until the process ends.
    static OpenDocumentsSession& shared();

    // Observers stay until removed; the id is never 0.
    std::uint64_t addObserver(Observer observer);
    void removeObserver(std::uint64_t id);

    // ---- state
    const std::vector<OpenPaper>& papers() const { return papers_; }
    const std::optional<std::string>& activeFileId() const { return activeFileId_; }
    const std::optional<std::string>& leftFileId() const { return leftFileId_; }
    const std::optional<std::string>& rightFileId() const { return rightFileId_; }
    ReaderPane focusedPane() const { return focusedPane_; }
    bool shelfExpanded() const { return shelfExpanded_; }
    bool readerShowsSinglePane() const { return readerShowsSinglePane_; }
    std::uint64_t revision() const { return revision_; }
    bool panesSwapped() const { return panesSwapped_; }
    void setPanesSwapped(bool swapped);
    double ignoreShelfSelectUntilUptime() const { return ignoreShelfSelectUntilUptime_; }
    void setIgnoreShelfSelectUntilUptime(double uptime) { ignoreShelfSelectUntilUptime_ = uptime; }
    double shelfExpandedAtUptime() const { return shelfExpandedAtUptime_; }
    double currentUptime() const { return uptime_->seconds(); }
    bool isOpen(const std::string& fileId) const { return indexOf(fileId).has_value(); }
    std::optional<std::size_t> indexOf(const std::string& fileId) const;

    // Written by the reader and by the code that restores a remembered pair; kept as they are written.
    std::map<std::string, ReaderDocumentSnapshot>& snapshots() { return snapshots_; }
    std::map<std::string, int>& pendingJumps() { return pendingJumps_; }
    const std::map<std::string, NoteSource::Target>& pendingReveals() const { return pendingReveals_; }
    const std::map<std::string, InkHit>& pendingInkHits() const { return pendingInkHits_; }
    std::optional<LinkedPages>& pendingLinkedPages() { return pendingLinkedPages_; }
    PrepareClose prepareClose;

    // ---- opening from elsewhere than the shelf
    // A tap on a shelf card within the next 0.55 s is ignored (the library, a cited paper, a manuscript link).
    void ignoreShelfSelectAfterOutsideOpen();
    // True when a shelf card tap may select now.
    bool shelfSelectAllowed() const;
    // Collapses an expanded shelf without the collapse guard (the library's and the manuscript's open paths).
    void collapseShelfAfterOutsideOpen();

    // ---- operations
    void open(const OpenPaper& paper);
    void show(const std::string& fileId, ReaderPane pane, bool makeActive);
    void showAlone(const std::string& fileId);
    void showPair(const std::string& fileId, ReaderPane pane, const std::string& partnerFileId, bool swapped);
    void placeInFocusedPane(const std::string& fileId, const std::optional<std::string>& partnerFileId);
    void activate(const std::string& fileId);
    void focus(ReaderPane pane);
    void showSingle(const std::string& fileId);
    void showDual(const std::string& leftFileId, const std::string& rightFileId, ReaderPane focused);
    StepResult step(int offset);
    void move(const std::string& fileId, int index);
    // Runs prepareClose (when set) and then removes the paper, looked up again so that a paper closed meanwhile
    // goes only once; `completion` runs after the removal or at once when the paper is not open.
    void close(const std::string& fileId, std::function<void()> completion = {});
    void closeAll();
    void expandShelf();
    void collapseShelf();

    std::optional<OpenPaper> leftPaper() const { return paperWithId(leftFileId_); }
    std::optional<OpenPaper> rightPaper() const { return paperWithId(rightFileId_); }
    std::optional<OpenPaper> activePaper() const { return paperWithId(activeFileId_); }
    std::optional<ReaderDocumentSnapshot> snapshot(const std::string& fileId) const;

    // ---- pending navigation (neither announced nor counted)
    void queueJump(const NoteSource::Target& target, const std::optional<std::string>& fileId,
                   const std::optional<std::string>& documentId);
    void queueInkHit(const std::string& fileId, int bucket, TimePoint at);
    bool hasPendingNavigation(const std::string& fileId, const std::optional<std::string>& documentId) const;
    std::optional<int> takePendingJump(const std::string& fileId);
    std::optional<NoteSource::Target> takePendingReveal(const std::string& fileId,
                                                        const std::optional<std::string>& documentId);
    std::optional<int> takePendingInkHit(const std::string& fileId, TimePoint now);
    bool takePendingLinkedPages(const std::optional<std::string>& leftFileId,
                                const std::optional<std::string>& rightFileId);

private:
    std::optional<OpenPaper> paperWithId(const std::optional<std::string>& fileId) const;
    std::optional<std::string>& paneId(ReaderPane pane) { return pane == ReaderPane::right ? rightFileId_ : leftFileId_; }
    const std::optional<std::string>& paneId(ReaderPane pane) const {
        return pane == ReaderPane::right ? rightFileId_ : leftFileId_;
    }
    void setAllIds(const std::string& fileId);
    bool allIdsAre(const std::string& fileId) const;
    void showAloneQuietly(const std::string& fileId);
    void repairPanes(const std::string& removedFileId, const std::optional<std::string>& replacement);
    void removePaper(const std::string& fileId);
    // Announces, applies `change`, counts it and reports a change of panesSwapped made on the way.
    void notify(const std::function<void()>& change);
    void announce();

    std::shared_ptr<SystemUptime> uptime_;
    ShelfActivationReader shelfActivation_;

    std::vector<OpenPaper> papers_;
    std::map<std::string, int> pendingJumps_;
    std::map<std::string, NoteSource::Target> pendingReveals_;
    std::map<std::string, InkHit> pendingInkHits_;
    std::optional<LinkedPages> pendingLinkedPages_;
    std::optional<std::string> activeFileId_;
    std::optional<std::string> leftFileId_;
    std::optional<std::string> rightFileId_;
    ReaderPane focusedPane_ = ReaderPane::left;
    bool shelfExpanded_ = false;
    bool readerShowsSinglePane_ = false;
    std::uint64_t revision_ = 0;
    bool panesSwapped_ = false;
    double ignoreShelfSelectUntilUptime_ = 0;
    double shelfExpandedAtUptime_ = 0;
    std::map<std::string, ReaderDocumentSnapshot> snapshots_;

    std::uint64_t nextObserverId_ = 1;
    std::map<std::uint64_t, Observer> observers_;
};

}  // namespace quillar
