#include "Quillar/reader/pdfpane/marks/PDFMarkLayer.h"

namespace quillar {

std::vector<const PDFMark*> PDFMarkLayer::Snapshot::shownMarks(int pageIndex) const {
    std::vector<const PDFMark*> shown;
    const auto found = byPage_.find(pageIndex);
    if (found == byPage_.end()) return shown;
    for (std::size_t index : found->second) {
        const PDFMark& mark = marks_[index];
        if (!hidden_.count(mark.name)) shown.push_back(&mark);
    }
    return shown;
}

PDFMarkAppearance PDFMarkLayer::Snapshot::appearance(const PDFMark& mark, PDFPageAppearance pages) const {
    if (look_) return look_(mark, pages);
    return {mark.fill, mark.border};
}

PDFMarkLayer::PDFMarkLayer() : snapshot_(std::make_shared<const Snapshot>()) {}

std::shared_ptr<const PDFMarkLayer::Snapshot> PDFMarkLayer::snapshot() const {
    std::lock_guard lock(mutex_);
    return snapshot_;
}

std::uint64_t PDFMarkLayer::revision() const { return snapshot()->revision(); }

void PDFMarkLayer::swap(const std::function<void(Snapshot&)>& change) {
    std::vector<std::shared_ptr<std::function<void()>>> toldOf;
    {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<Snapshot>(*snapshot_);
        change(*next);
        next->revision_ = snapshot_->revision_ + 1;
        snapshot_ = std::move(next);
        for (const auto& [id, observer] : observers_) toldOf.push_back(observer);
    }
    for (const auto& observer : toldOf) (*observer)();
}

void PDFMarkLayer::setMarks(std::vector<PDFMark> marks) {
    // The page index is built outside the lock.
    std::map<int, std::vector<std::size_t>> byPage;
    for (std::size_t i = 0; i < marks.size(); ++i) byPage[marks[i].pageIndex].push_back(i);
    swap([&](Snapshot& s) {
        s.marks_ = std::move(marks);
        s.byPage_ = std::move(byPage);
    });
}

void PDFMarkLayer::setHiddenMarkNames(std::set<std::string> names) {
    swap([&](Snapshot& s) { s.hidden_ = std::move(names); });
}

void PDFMarkLayer::setLook(Look look) {
    swap([&](Snapshot& s) { s.look_ = std::move(look); });
}

PDFMarkLayer::ObserverID PDFMarkLayer::observe(std::function<void()> observer) {
    std::lock_guard lock(mutex_);
    const ObserverID id = nextObserver_++;
    observers_[id] = std::make_shared<std::function<void()>>(std::move(observer));
    return id;
}

void PDFMarkLayer::stopObserving(ObserverID id) {
    std::lock_guard lock(mutex_);
    observers_.erase(id);
}

}  // namespace quillar
