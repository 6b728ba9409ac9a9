#pragma once
// How far a paper's text stays from the sides of its pages (the narrower side, as a fraction of the page width, 0 …
// 0.5) and the first page's height over width as shown; from these the reader pane works out how far its floating
// tool rail must stand off the text.
//
// measure reads the lines of at most the first three upright pages; resolve measures on a worker and remembers the
// result per paper identity, in a memo of at most memoCapacity papers that is emptied when full.
#include <cstddef>
#include <functional>
#include <string>

namespace quillar::platform {
class PDFDocument;
}

namespace quillar {

struct PDFPageTextMargin {
    static constexpr double defaultFraction = 2.0 / 17.0;
    static constexpr double defaultAspect = 22.0 / 17.0;
    static constexpr std::size_t memoCapacity = 256;

    double fraction = defaultFraction;
    double aspect = defaultAspect;

    static PDFPageTextMargin measure(const platform::PDFDocument& document);

    using Completion = std::function<void(PDFPageTextMargin)>;
    // Runs work away from the main thread.
    using Worker = std::function<void(std::function<void()> work)>;
    // On the main thread: the remembered margin of a non-empty identity at once, else the measurement of the bytes
    // (the defaults when they do not open) made by `worker` (the shared low-priority queue when none) and answered on
    // the main queue, remembered under a non-empty identity.
    static void resolve(std::string bytes, std::string identity, Completion completion, Worker worker = {});
    // How many papers the memo holds; emptying it, for tests.
    static std::size_t memoCount();
    static void clearMemoForTesting();

    bool operator==(const PDFPageTextMargin&) const = default;
};

}  // namespace quillar
