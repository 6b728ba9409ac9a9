// Showing a research theme's passage on its page: found by the annotation it came from, else by its quote; scrolled
// into a comfortable place only when it is not well visible; then flashed with transient tint marks in the find tint
// colour. The tint marks live in the view's mark layer, swapped in as whole snapshots, so the document the render
// workers read is never changed.
#include <algorithm>

#include "Quillar/foundation/preferences/FindTintColor.h"
#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/PDFPaneAnnotationDocument.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/marks/SoftDarkMarkFactories.h"
#include "Quillar/settings/models/AppAppearanceStore.h"
#include "Quillar/themes/ThemeReveal.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;
using namespace std::chrono_literals;

namespace {

constexpr int maximumRevealRetries = 10;
constexpr Duration revealRetryDelay = 200ms;
constexpr Duration blinkPhase = 160ms;
constexpr Duration tintHold = 2500ms;
constexpr double revealScrollSlack = 80;

std::vector<PDFMark> withoutTint(const std::vector<PDFMark>& marks) {
    std::vector<PDFMark> kept;
    for (const auto& mark : marks)
        if (mark.name != Coordinator::revealTintMarkName) kept.push_back(mark);
    return kept;
}

}  // namespace

void Coordinator::revealThemeTarget(const NoteSource::Target& target) { revealThemeTarget(target, 0); }

void Coordinator::revealThemeTarget(const NoteSource::Target& target, int attempt) {
    PDFPaneItem* view = pdfView.data();
    const bool hasPage = view && view->document() && target.page >= 0 &&
                         static_cast<std::size_t>(target.page) < view->document()->pageCount();
    if (!hasPage) {
        if (attempt < maximumRevealRetries)
            MainQueue::shared().postAfter(revealRetryDelay, [weak = weak_from_this(), target, attempt] {
                if (const auto c = weak.lock()) c->revealThemeTarget(target, attempt + 1);
            });
        return;
    }
    const auto& document = *view->document();

    const auto live = annotationDocument ? annotationDocument->liveAnnotations() : std::vector<TextAnnotation>{};
    std::vector<std::pair<std::string, std::optional<std::string>>> pairs;
    for (const auto& a : live) pairs.emplace_back(a.id, a.serverAnnotationKey);
    const auto resolution = ThemeReveal::resolvePDFTarget(target, pairs);

    if (resolution.kind == ThemeReveal::Resolution::Kind::annotation) {
        const auto found = std::find_if(live.begin(), live.end(),
                                        [&](const TextAnnotation& a) { return a.id == resolution.annotationId; });
        if (found != live.end() && !found->positions.empty()) {
            const auto& first = found->positions.front();
            const std::int64_t pageIndex = first.page - 1;
            if (pageIndex >= 0 && static_cast<std::size_t>(pageIndex) < document.pageCount()) {
                const int page = static_cast<int>(pageIndex);
                const Rect rect = first.rect();
                if (!isRectWellVisible(page, *view, rect)) {
                    goToPage(page, true);
                    view->goTo(rect.insetBy(0, -revealScrollSlack), page);
                }
                if (const auto selection = document.page(static_cast<std::size_t>(page)).selection(rect))
                    tintRevealSelection(*selection);
                return;
            }
        }
    }

    const auto page = document.page(static_cast<std::size_t>(target.page));
    const std::u16string pageText = page.text().characters;
    if (!pageText.empty()) {
        if (const auto range = ThemeReveal::pdfQuoteRange(target.quote, pageText)) {
            if (const auto selection = page.selection(platform::PDFTextRange{range->location, range->length})) {
                if (!isRectWellVisible(target.page, *view, selection->bounds(static_cast<std::size_t>(target.page)))) {
                    goToPage(target.page, true);
                    view->goTo(*selection);
                }
                tintRevealSelection(*selection);
                return;
            }
        }
    }
    goToPage(target.page, true);
}

bool Coordinator::isRectWellVisible(int page, const PDFPaneItem& view, const Rect& rect) const {
    if (rect.isNull() || !(rect.width() > 0.5 && rect.height() > 0.5)) return false;
    if (!view.visiblePages().contains(page)) return false;
    const double height = view.height();
    const double margin = std::min(height * 0.1, 60.0);
    if (!(height > 2 * margin)) return false;
    const auto inView = view.convertFromPage(rect, page);
    if (!inView) return false;
    const QRectF comfortable(0, margin, view.width(), height - 2 * margin);
    return comfortable.contains(*inView);
}

bool Coordinator::interfaceStyleIsDark() const { return AppAppearanceStore::shared().isDark(); }

void Coordinator::tintRevealSelection(const platform::PDFSelection& selection) {
    clearRevealTint();
    if (!pdfView) return;
    const bool dark = softDarkEnabledHere() || interfaceStyleIsDark();
    const auto strong = findTintStrongColor(Preferences::findTintColor(), dark);
    const TextAnnotationRGBColor rgb{std::lround(strong.red * 255), std::lround(strong.green * 255),
                                     std::lround(strong.blue * 255)};
    std::vector<PDFMark> tint;
    for (const auto& line : selection.selectionsByLine()) {
        const auto pages = line.pages();
        if (pages.empty()) continue;
        const Rect bounds = line.bounds(pages.front());
        if (bounds.isNull() || !(bounds.width() > 0.5 && bounds.height() > 0.5)) continue;
        PDFMark mark = makeHighlightAnnotation(rgb, bounds);
        mark.name = revealTintMarkName;
        mark.pageIndex = static_cast<int>(pages.front());
        tint.push_back(std::move(mark));
    }
    if (tint.empty()) return;
    revealTintQuads = tint;
    showRevealTint(true);
    blinkRevealTint(revealTintGeneration, 3);
}

void Coordinator::showRevealTint(bool shown) {
    if (!pdfView) return;
    const auto& layer = pdfView->markLayer();
    auto marks = withoutTint(layer->snapshot()->marks());
    if (shown) marks.insert(marks.end(), revealTintQuads.begin(), revealTintQuads.end());
    layer->setMarks(std::move(marks));
}

void Coordinator::clearRevealTint() {
    ++revealTintGeneration;  // ends the blink of the tint on show
    if (revealTintQuads.empty()) return;
    revealTintQuads.clear();
    showRevealTint(false);
}

void Coordinator::blinkRevealTint(std::uint64_t generation, int count) {
    if (generation != revealTintGeneration) return;
    if (count > 0) {
        showRevealTint(false);
        after(blinkPhase, [generation, count](Coordinator& c, PDFPaneItem&) {
            if (generation != c.revealTintGeneration) return;
            c.showRevealTint(true);
            c.after(blinkPhase, [generation, count](Coordinator& c2, PDFPaneItem&) {
                c2.blinkRevealTint(generation, count - 1);
            });
        });
        return;
    }
    after(tintHold, [generation](Coordinator& c, PDFPaneItem&) {
        if (generation == c.revealTintGeneration) c.clearRevealTint();
    });
}

}  // namespace quillar
