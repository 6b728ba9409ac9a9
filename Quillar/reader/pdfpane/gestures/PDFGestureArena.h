#pragma once
// Settles which of a pane's gesture recognisers get its pointer input, the way the platform view the reader was
// designed on did:
// - a new touch goes to every enabled recogniser that is possible or running, allows its touch type and whose
//   delegate lets it receive the touch;
// - a recogniser ready to leave possible while one it must wait for (failure requirements, either delegate) is still
//   possible waits; it goes on when that one fails and fails when that one recognises;
// - one that begins or recognises fails every other possible one unless either side allows both, and may not begin
//   while another runs that does not allow it;
// - disabling one mid-gesture cancels it.
// Time is passed in: handle() moves the clock to the event's time, advance() fires holds and tap time-outs.
// Recognisers are owned by the arena; add them before input starts.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Quillar/reader/pdfpane/gestures/PDFGestureRecognizer.h"
#include "Quillar/reader/pdfpane/gestures/PDFPointerEvent.h"

namespace quillar {

class PDFGestureArena {
public:
    PDFGestureArena() = default;
    PDFGestureArena(const PDFGestureArena&) = delete;
    PDFGestureArena& operator=(const PDFGestureArena&) = delete;

    template <class Recognizer, class... Args>
    Recognizer& add(Args&&... args) {
        auto recognizer = std::make_unique<Recognizer>(std::forward<Args>(args)...);
        Recognizer& added = *recognizer;
        adopt(std::move(recognizer));
        return added;
    }

    void handle(const PDFPointerEvent& event);
    void advance(TimePoint now);
    // The earliest time a recogniser waits for, so the pane knows when to call advance().
    std::optional<TimePoint> nextDeadline() const;
    // Told the touches of a recogniser that cancels touches in view, as it recognises.
    void onTouchesCancelledInView(std::function<void(const std::vector<std::uint64_t>&)> handler) {
        onTouchesCancelledInView_ = std::move(handler);
    }

private:
    friend class PDFGestureRecognizer;
    using Recognizer = PDFGestureRecognizer;

    void adopt(std::unique_ptr<Recognizer> recognizer);
    void request(Recognizer& r, GestureState state);
    void recognizerDisabled(Recognizer& r);
    void release(Recognizer& r, std::uint64_t touchID);

    void begin(const PDFPointerEvent& event);
    void move(const PDFPointerEvent& event);
    void finish(const PDFPointerEvent& event);
    void hover(const PDFPointerEvent& event);
    void deliver(Recognizer& r, const PDFPointerEvent& event, const Recognizer::Touch& touch);
    static Recognizer::Touch* findTouch(Recognizer& r, std::uint64_t id);
    static bool isFinished(GestureState state);

    bool waitsFor(Recognizer& r, Recognizer& other) const;
    bool simultaneous(Recognizer& a, Recognizer& b) const;
    bool waitChainReaches(Recognizer& from, Recognizer& target, std::vector<Recognizer*>& seen) const;
    void attempt(Recognizer& r);
    void resolveWaiters();
    void settle();
    void setState(Recognizer& r, GestureState state);
    void fail(Recognizer& r);
    void reset(Recognizer& r);

    std::vector<std::unique_ptr<Recognizer>> recognizers_;
    std::map<std::uint64_t, std::vector<Recognizer*>> receivers_;  // per touch, the recognisers that took it
    std::function<void(const std::vector<std::uint64_t>&)> onTouchesCancelledInView_;
    bool resolving_ = false;
};

}  // namespace quillar
