#include "Quillar/reader/softdark/layout/PDFPageTextMargin.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/pdf/PDFDocument.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/SerialQueue.h"

namespace quillar {

namespace {

constexpr std::size_t sampledPages = 3;
constexpr double percentile = 0.05;

bool upright(int rotation) { return rotation % 180 == 0; }

double lowPercentile(std::vector<double>& samples) {
    std::sort(samples.begin(), samples.end());
    return samples[static_cast<std::size_t>(double(samples.size() - 1) * percentile)];
}

// The memo lives on the main thread.
std::map<std::string, PDFPageTextMargin>& memo() {
    static std::map<std::string, PDFPageTextMargin> m;
    return m;
}

void remember(const std::string& identity, PDFPageTextMargin margin) {
    if (identity.empty()) return;
    auto& m = memo();
    if (m.size() >= PDFPageTextMargin::memoCapacity && !m.count(identity)) m.clear();
    m[identity] = margin;
}

SerialQueue& measuringQueue() {
    static SerialQueue* queue = new SerialQueue("quillar.page-text-margin");
    return *queue;
}

}  // namespace

PDFPageTextMargin PDFPageTextMargin::measure(const platform::PDFDocument& document) {
    PDFPageTextMargin margin;
    if (document.pageCount() == 0) return margin;

    const platform::PDFPage first = document.page(0);
    const Rect firstBox = first.cropBox();
    if (firstBox.width() > 0 && firstBox.height() > 0)
        margin.aspect = upright(first.rotation()) ? firstBox.height() / firstBox.width()
                                                  : firstBox.width() / firstBox.height();

    std::vector<double> left, right;
    const std::size_t pages = std::min(document.pageCount(), sampledPages);
    for (std::size_t index = 0; index < pages; ++index) {
        const platform::PDFPage page = document.page(index);
        const Rect box = page.cropBox();
        if (!upright(page.rotation()) || !(box.width() > 0)) continue;
        const auto all = page.selectionForAll();
        if (!all) continue;
        for (const platform::PDFSelection& line : all->selectionsByLine()) {
            const Rect bounds = line.bounds(index);
            if (bounds.isNull() || !(bounds.width() > bounds.height())) continue;
            left.push_back((bounds.minX() - box.minX()) / box.width());
            right.push_back((box.maxX() - bounds.maxX()) / box.width());
        }
    }
    if (left.empty()) {
        margin.fraction = defaultFraction;
        return margin;
    }
    margin.fraction = std::clamp(std::min(lowPercentile(left), lowPercentile(right)), 0.0, 0.5);
    return margin;
}

void PDFPageTextMargin::resolve(std::string bytes, std::string identity, Completion completion, Worker worker) {
    if (!identity.empty()) {
        if (const auto found = memo().find(identity); found != memo().end()) {
            if (completion) completion(found->second);
            return;
        }
    }
    if (!worker) worker = [](std::function<void()> work) { measuringQueue().async(std::move(work)); };
    auto data = std::make_shared<std::string>(std::move(bytes));
    worker([data, identity = std::move(identity), completion = std::move(completion)]() mutable {
        PDFPageTextMargin margin;
        try {
            margin = measure(platform::PDFDocument::fromBytes(std::move(*data)));
        } catch (const std::exception&) {
            margin = PDFPageTextMargin{};  // a paper that does not open has the defaults
        }
        MainQueue::shared().post([margin, identity = std::move(identity), completion = std::move(completion)] {
            remember(identity, margin);
            if (completion) completion(margin);
        });
    });
}

std::size_t PDFPageTextMargin::memoCount() { return memo().size(); }
void PDFPageTextMargin::clearMemoForTesting() { memo().clear(); }

}  // namespace quillar
