// Which recogniser goes on, waits or fails, and when a finished one is reset.
#include <algorithm>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/reader/pdfpane/gestures/PDFGestureArena.h"
#include "Quillar/reader/pdfpane/gestures/PDFGestureDelegate.h"

namespace quillar {

namespace {

bool hasRecognized(GestureState state) {
    return state == GestureState::began || state == GestureState::changed || state == GestureState::ended;
}

}  // namespace

void PDFGestureArena::setState(Recognizer& r, GestureState state) {
    r.state_ = state;
    if (r.onStateChange_) r.onStateChange_(r);
}

void PDFGestureArena::fail(Recognizer& r) {
    if (r.state_ != GestureState::possible) return;
    r.pending_.reset();
    setState(r, GestureState::failed);
}

void PDFGestureArena::reset(Recognizer& r) {
    r.state_ = GestureState::possible;
    r.pending_.reset();
    r.involved_ = false;
    r.resetGesture();
}

bool PDFGestureArena::waitsFor(Recognizer& r, Recognizer& other) const {
    if (std::find(r.requirements_.begin(), r.requirements_.end(), &other) != r.requirements_.end()) return true;
    if (r.delegate_ && r.delegate_->shouldRequireFailure(r, other)) return true;
    return other.delegate_ && other.delegate_->shouldBeRequiredToFail(other, r);
}

bool PDFGestureArena::simultaneous(Recognizer& a, Recognizer& b) const {
    return (a.delegate_ && a.delegate_->shouldRecognizeSimultaneously(a, b)) ||
           (b.delegate_ && b.delegate_->shouldRecognizeSimultaneously(b, a));
}

// Whether `from`, itself held back, waits for `target` through a chain of held-back recognisers.
bool PDFGestureArena::waitChainReaches(Recognizer& from, Recognizer& target, std::vector<Recognizer*>& seen) const {
    if (!from.pending_) return false;
    for (const auto& owned : recognizers_) {
        Recognizer& next = *owned;
        if (&next == &from || !next.involved_ || next.state_ != GestureState::possible || !waitsFor(from, next))
            continue;
        if (&next == &target) return true;
        if (std::find(seen.begin(), seen.end(), &next) != seen.end()) continue;
        seen.push_back(&next);
        if (waitChainReaches(next, target, seen)) return true;
    }
    return false;
}

void PDFGestureArena::request(Recognizer& r, GestureState state) {
    if (!r.enabled_ || isFinished(r.state_)) return;
    switch (state) {
        case GestureState::possible: return;
        case GestureState::failed: fail(r); break;
        case GestureState::cancelled:
            if (r.isActive()) setState(r, GestureState::cancelled);
            else fail(r);
            break;
        case GestureState::changed:
            if (r.isActive()) setState(r, GestureState::changed);
            break;
        case GestureState::began:
            if (r.isActive()) return;
            if (!r.pending_) r.pending_ = GestureState::began;
            attempt(r);
            break;
        case GestureState::ended:
            if (r.isActive()) {
                setState(r, GestureState::ended);
            } else {
                r.pending_ = GestureState::ended;
                attempt(r);
            }
            break;
    }
    resolveWaiters();
}

// Takes a held-back recogniser out of possible if nothing it waits for is still undecided.
void PDFGestureArena::attempt(Recognizer& r) {
    if (!r.pending_ || r.state_ != GestureState::possible) return;
    bool waiting = false;
    for (const auto& owned : recognizers_) {
        Recognizer& other = *owned;
        if (&other == &r || !other.involved_ || !waitsFor(r, other)) continue;
        if (hasRecognized(other.state_)) return fail(r);
        if (other.state_ != GestureState::possible) continue;
        std::vector<Recognizer*> seen;
        if (waitChainReaches(other, r, seen)) {
            // Both are ready and each waits for the other: the one asking now goes on rather than both waiting for ever.
            DiagnosticsLog::append("pdf-pane", "gesture " + r.name() + " went on without waiting for " + other.name() +
                                                   ", which waits for it");
            continue;
        }
        waiting = true;
    }
    if (waiting) return;
    for (const auto& owned : recognizers_) {
        Recognizer& other = *owned;
        if (&other != &r && other.isActive() && !simultaneous(r, other)) return fail(r);
    }
    if (r.delegate_ && !r.delegate_->shouldBegin(r)) return fail(r);

    const GestureState target = *r.pending_;
    r.pending_.reset();
    setState(r, target);
    if (r.cancelsTouchesInView_ && onTouchesCancelledInView_ && !r.touches_.empty()) {
        std::vector<std::uint64_t> ids;
        for (const auto& touch : r.touches_) ids.push_back(touch.id);
        onTouchesCancelledInView_(ids);
    }
    for (const auto& owned : recognizers_) {
        Recognizer& other = *owned;
        if (&other != &r && other.involved_ && other.state_ == GestureState::possible && !simultaneous(r, other))
            fail(other);
    }
}

void PDFGestureArena::resolveWaiters() {
    if (resolving_) return;
    resolving_ = true;
    for (bool progress = true; progress;) {
        progress = false;
        for (const auto& owned : recognizers_) {
            Recognizer& r = *owned;
            if (!r.pending_ || r.state_ != GestureState::possible) continue;
            attempt(r);
            progress = progress || !r.pending_;
        }
    }
    resolving_ = false;
}

// Resets recognisers whose gesture is over once their touches have lifted. One that took touches and let them all go
// without deciding (and waits for nothing more) has failed.
void PDFGestureArena::settle() {
    for (bool changed = true; changed;) {
        resolveWaiters();
        changed = false;
        for (const auto& owned : recognizers_) {
            Recognizer& r = *owned;
            if (!r.touches_.empty()) continue;
            const bool undecided =
                r.state_ == GestureState::possible && r.involved_ && !r.pending_ && !r.deadline().has_value();
            if (undecided) fail(r);
            if (isFinished(r.state_)) {
                reset(r);
                changed = true;
            }
        }
    }
}

void PDFGestureArena::recognizerDisabled(Recognizer& r) {
    if (r.isActive()) setState(r, GestureState::cancelled);
    else if (r.involved_) fail(r);
    for (auto& [id, takers] : receivers_) std::erase(takers, &r);
    r.touches_.clear();
    settle();
}

}  // namespace quillar
