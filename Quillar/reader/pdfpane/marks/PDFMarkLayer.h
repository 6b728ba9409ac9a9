#pragma once
// The app's marks of one shown document. Writers replace the whole set; readers (the pane, on any thread) take an
// immutable snapshot, swapped under a mutex, with a revision that rises on every change. Marks whose names are in
// hiddenMarkNames are not drawn. What a mark looks like is decided when it is drawn, by an installable look function
// given the mark and the pages' appearance (default: the mark's own fill and border), so that switching the pages
// dark restyles the marks without new ones. Observers hear of every change, outside the lock, on the writer's thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Quillar/reader/pdfpane/marks/PDFMark.h"
#include "Quillar/reader/pdfpane/marks/PDFMarkAppearance.h"
#include "Quillar/reader/pdfpane/marks/PDFPageAppearance.h"

namespace quillar {

class PDFMarkLayer {
public:
    using Look = std::function<PDFMarkAppearance(const PDFMark&, PDFPageAppearance)>;

    class Snapshot {
    public:
        std::uint64_t revision() const { return revision_; }
        const std::vector<PDFMark>& marks() const { return marks_; }
        const std::set<std::string>& hiddenMarkNames() const { return hidden_; }
        // The page's marks that are not hidden, in the order they were given.
        std::vector<const PDFMark*> shownMarks(int pageIndex) const;
        PDFMarkAppearance appearance(const PDFMark& mark, PDFPageAppearance pages) const;

    private:
        friend class PDFMarkLayer;
        std::uint64_t revision_ = 0;
        std::vector<PDFMark> marks_;
        std::set<std::string> hidden_;
        std::map<int, std::vector<std::size_t>> byPage_;
        Look look_;
    };

    PDFMarkLayer();

    std::shared_ptr<const Snapshot> snapshot() const;
    std::uint64_t revision() const;

    void setMarks(std::vector<PDFMark> marks);
    void setHiddenMarkNames(std::set<std::string> names);
    // An empty function restores the default look.
    void setLook(Look look);

    using ObserverID = std::uint64_t;
    ObserverID observe(std::function<void()> observer);
    void stopObserving(ObserverID id);

private:
    void swap(const std::function<void(Snapshot&)>& change);

    mutable std::mutex mutex_;
    std::shared_ptr<const Snapshot> snapshot_;
    std::map<ObserverID, std::shared_ptr<std::function<void()>>> observers_;
    ObserverID nextObserver_ = 1;
};

}  // namespace quillar
