// The document's own undo history of ink edits. Each committed change becomes an edit holding the page's drawing
// bytes before and after; undo and redo apply those bytes as history steps (PageInkDocument+History.cpp). Quick
// strokes on one page coalesce into one edit, the buckets of one reading-mode change share one edit, and the stack
// keeps the newest 50.
//
// A canvas may still show strokes that an undo took away and report them back with its next change; the document
// remembers what each history step removed (by StrokeFingerprint) and filters such strokes out of canvas reports
// until the canvas shows none of them any more.
#include <algorithm>
#include <unordered_set>

#include "Quillar/ink/models/PageInkDocument.h"

namespace quillar {

// ---- recording

void PageInkDocument::recordEdit(Page page, std::string before, std::string after, std::uint64_t epoch,
                                 std::optional<std::string> group) {
    const TimePoint at = now();
    auto noteMerged = [this] {
        lastStrokeRecordedAt_ = now();
        noteReaderEdit(now());
        refreshHistoryFlags();
    };
    if (group && !undoStack_.empty() && undoStack_.back().group == group) {
        auto& changes = undoStack_.back().changes;
        auto change = std::find_if(changes.begin(), changes.end(),
                                   [&](const InkEdit::Change& c) { return c.pageIndex == page; });
        if (change != changes.end()) {
            // Parts of one group may arrive out of order: the oldest before and the newest after win.
            if (epoch < change->beforeEpoch) {
                change->before = std::move(before);
                change->beforeEpoch = epoch;
            }
            if (epoch >= change->afterEpoch) {
                change->after = std::move(after);
                change->afterEpoch = epoch;
            }
        } else {
            changes.push_back({page, std::move(before), std::move(after), epoch, epoch});
        }
        return noteMerged();
    }
    if (!group && !undoStack_.empty()) {
        InkEdit& last = undoStack_.back();
        if (!last.group && last.changes.size() == 1 && last.changes.front().pageIndex == page &&
            at - lastStrokeRecordedAt_ < strokeCoalescingWindow) {
            last.changes.front().after = std::move(after);
            last.changes.front().afterEpoch = epoch;
            return noteMerged();
        }
    }
    pushEdit(InkEdit{.changes = {{page, std::move(before), std::move(after), epoch, epoch}}, .group = std::move(group)});
}

void PageInkDocument::pushEdit(InkEdit edit) {
    undoStack_.push_back(std::move(edit));
    if (undoStack_.size() > maxUndo)
        undoStack_.erase(undoStack_.begin(), undoStack_.begin() + std::ptrdiff_t(undoStack_.size() - maxUndo));
    redoStack_.clear();
    lastStrokeRecordedAt_ = now();
    noteReaderEdit(now());
    refreshHistoryFlags();
}

void PageInkDocument::advanceHistoryRevision() {
    historyRevision_ += 1;
    emit historyRevisionChanged();
}

// ---- undo and redo

void PageInkDocument::undo() {
    if (undoStack_.empty()) return;
    InkEdit edit = std::move(undoStack_.back());
    undoStack_.pop_back();
    std::set<std::string> removed;
    std::set<Page> pages;
    for (auto change = edit.changes.rbegin(); change != edit.changes.rend(); ++change) {
        removed.merge(applyHistory(change->before, change->pageIndex));
        pages.insert(change->pageIndex);
    }
    propagateStrokeRemovals(removed, {}, pages);
    redoStack_.push_back(std::move(edit));
    noteReaderEdit(now());
    refreshHistoryFlags();
    advanceHistoryRevision();
}

void PageInkDocument::redo() {
    if (redoStack_.empty()) return;
    InkEdit edit = std::move(redoStack_.back());
    redoStack_.pop_back();
    std::set<std::string> removed;
    std::set<Page> pages;
    for (const auto& change : edit.changes) {
        removed.merge(applyHistory(change.after, change.pageIndex));
        pages.insert(change.pageIndex);
    }
    propagateStrokeRemovals(removed, {}, pages);
    undoStack_.push_back(std::move(edit));
    noteReaderEdit(now());
    refreshHistoryFlags();
    advanceHistoryRevision();
}

void PageInkDocument::dropEdits(const std::set<Page>& touchingPages) {
    if (touchingPages.empty() || (undoStack_.empty() && redoStack_.empty())) return;
    const std::size_t before = undoStack_.size() + redoStack_.size();
    auto touches = [&](const InkEdit& edit) {
        return std::any_of(edit.changes.begin(), edit.changes.end(),
                           [&](const InkEdit::Change& c) { return touchingPages.contains(c.pageIndex); });
    };
    std::erase_if(undoStack_, touches);
    std::erase_if(redoStack_, touches);
    if (undoStack_.size() + redoStack_.size() < before) refreshHistoryFlags();
}

// ---- the filter of undone strokes

PageInkDocument::Drawing PageInkDocument::removingUndoneStrokes(Locked& s, const Drawing& drawing, Page page) {
    auto found = s.undoneStrokesByPage.find(page);
    if (found == s.undoneStrokesByPage.end() || found->second.empty()) return drawing;
    const auto& undone = found->second;
    std::vector<platform::ink::Stroke> kept;
    kept.reserve(drawing.strokes().size());
    for (const auto& stroke : drawing.strokes()) {
        auto fingerprint = strokeFingerprint(stroke);
        if (!fingerprint || !undone.contains(*fingerprint)) kept.push_back(stroke);
    }
    if (kept.size() < drawing.strokes().size()) return Drawing(std::move(kept));
    // The canvas shows none of them any more.
    s.undoneStrokesByPage.erase(found);
    return drawing;
}

void PageInkDocument::noteUndoneStrokes(Locked& s, const Drawing& current, const Drawing& next, Page page) {
    std::unordered_set<StrokeFingerprint> kept;
    for (const auto& stroke : next.strokes())
        if (auto fingerprint = strokeFingerprint(stroke)) kept.insert(*fingerprint);
    std::unordered_set<StrokeFingerprint> undone;
    if (auto found = s.undoneStrokesByPage.find(page); found != s.undoneStrokesByPage.end()) undone = found->second;
    for (const auto& stroke : current.strokes())
        if (auto fingerprint = strokeFingerprint(stroke); fingerprint && !kept.contains(*fingerprint))
            undone.insert(*fingerprint);
    for (const auto& fingerprint : kept) undone.erase(fingerprint);
    if (undone.empty())
        s.undoneStrokesByPage.erase(page);
    else
        s.undoneStrokesByPage.insert_or_assign(page, std::move(undone));
}

}  // namespace quillar
