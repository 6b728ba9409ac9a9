// Scrolling a paper through the PDF pane: a 50-page two-column paper typeset here, shown at fit in a 1000 × 800
// window at device pixel ratio 2 (offscreen), scrolled from top to bottom at 60 frames a second, once at 2400 and
// once at 12000 points a second. Each pass starts from a settled first screen (its tiles and every page's
// low-resolution picture drawn) and prints
//   pass=<speed> frames=<n> tiles=<n> median_ms=<x.xx> p95_ms=<x.xx> late_pages=<n> blank_frames=<n> peak_cache_mib=<n>
// where a frame lasts from the scroll step to the end of its render, tiles are those drawn during the pass, a late
// page lacked full-resolution tiles in the first frame it showed, and a blank frame showed a page with neither tiles
// nor its low-resolution picture. Then the same two passes with dark pages (pass=dark-<speed>, same fields), the
// pages drawn from the soft-dark image cache with the prewarmer baking around the current page and the refresher
// redrawing refined pages, from a cold dark image cache each; tiles there counts the page images the dark draws showed ("SoftDarkPDF.didBlit") and
// peak_cache_mib the soft-dark image cache's largest size during the pass. Then
//   render letter@2x median_ms=<x.xx>
// the time to draw one Letter page of the paper at 2 pixels per point on one core.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Platform/graphics/PDFCanvas.h"
#include "Platform/graphics/TextLayout.h"
#include "Platform/pdf/PDFDocument.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/foundation/interface/models/QtMainQueue.h"
#include "Quillar/reader/softdark/cache/SoftDarkPageImageCache.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/models/SoftDarkPrewarmer.h"
#include "Quillar/reader/softdark/models/SoftDarkRefineRefresher.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"

using namespace quillar;
using platform::DrawRect;
using platform::FontWeight;
using platform::GraphicsContext;
using platform::ParagraphStyle;
using platform::RGBAColor;
using platform::TextAlignment;
using platform::TextLayout;
using platform::TextParagraph;
using platform::TextRun;
using platform::TextStyle;
using Steady = std::chrono::steady_clock;

namespace {

// The paper ---------------------------------------------------------------------------------------------------------

constexpr double pageWidth = 612, pageHeight = 792;
constexpr double left = 54, columnWidth = 243, gutter = 18, columnTop = 64, columnBottom = 722;
const RGBAColor black{0, 0, 0, 1};

const std::string& serif() {
    static const std::string family = TextLayout::availableFamily("Liberation Serif", "serif");
    return family;
}

TextStyle font(double size, FontWeight weight = FontWeight::regular, bool italic = false) {
    return TextStyle{serif(), size, weight, italic, black};
}

// Words drawn from a fixed list by a fixed generator, so every run typesets the same paper.
class Words {
public:
    std::string next() {
        static const char* const list[] = {
            "the", "of", "and", "a", "to", "in", "is", "we", "that", "for", "on", "with", "as", "model", "data",
            "results", "method", "which", "are", "by", "this", "be", "from", "an", "at", "our", "these", "can",
            "distribution", "estimator", "variance", "sample", "observed", "parameters", "network", "training",
            "error", "function", "approach", "analysis", "experiments", "shown", "section", "figure", "table",
            "proposed", "however", "respectively", "significant", "performance", "structure", "layer", "weights",
            "gradient", "convergence", "bound", "theorem", "lemma", "proof", "assume", "consider", "given",
            "independent", "random", "variable", "matrix", "vector", "space", "dimension", "linear", "nonlinear",
            "regularization", "loss", "optimal", "solution", "algorithm", "iteration", "step", "rate", "time"};
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return list[(state_ >> 33) % (sizeof list / sizeof list[0])];
    }
    std::size_t below(std::size_t n) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return (state_ >> 33) % n;
    }

private:
    std::uint64_t state_ = 42;
};

std::string sentence(Words& words, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        std::string word = words.next();
        if (i == 0) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
        text += (i ? " " : "") + word;
    }
    return text + ". ";
}

TextLayout body(Words& words) {
    std::vector<TextParagraph> paragraphs;
    for (int section = 1; section <= 60; ++section) {
        ParagraphStyle heading;
        heading.lineHeight = 13;
        heading.spaceBefore = 10;
        heading.spaceAfter = 4;
        paragraphs.push_back({{{std::to_string(section) + "  " + sentence(words, 3 + words.below(4)), font(10.5, FontWeight::bold)}},
                              heading});
        for (int p = 0; p < 8; ++p) {
            std::string text;
            for (std::size_t s = 5 + words.below(5); s > 0; --s) text += sentence(words, 8 + words.below(14));
            ParagraphStyle style;
            style.alignment = TextAlignment::justified;
            style.lineHeight = 11.5;
            style.spaceAfter = 5;
            style.firstLineIndent = 10;
            paragraphs.push_back({{{text, font(9.5)}}, style});
        }
    }
    return TextLayout(std::move(paragraphs), columnWidth);
}

void figure(GraphicsContext& g) {
    g.fillRect({0, 0, 504, 170}, {0.97, 0.97, 0.98, 1});
    g.strokeLine(40, 150, 480, 150, black, 0.8);
    g.strokeLine(40, 150, 40, 12, black, 0.8);
    const RGBAColor series[] = {{0.12, 0.47, 0.71, 1}, {1, 0.5, 0.05, 1}, {0.17, 0.63, 0.17, 1}};
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 40; ++i) {
            const double x0 = 40 + i * 11, x1 = x0 + 11;
            const double y0 = 140 - (s + 1) * 30 * (1 - std::exp(-i / 8.0)), y1 = 140 - (s + 1) * 30 * (1 - std::exp(-(i + 1) / 8.0));
            g.strokeLine(x0, y0, x1, y1, series[s], 1.5);
        }
}

std::string typesetPaper(int pages) {
    platform::PDFCanvas canvas(pageWidth, pageHeight, "Scrolling a typeset paper", "Quillar");
    Words words;
    const TextLayout text = body(words);
    TextLayout::Position at;
    for (int page = 1; page <= pages; ++page) {
        canvas.beginPage();
        GraphicsContext& g = canvas.context();
        double top = columnTop;
        if (page == 1) {
            TextLayout::drawSingleLine(g, {{"On the Convergence of Estimators in Deep Networks", font(17, FontWeight::bold)}},
                                       left, 504, 100, TextAlignment::center);
            TextLayout::drawSingleLine(g, {{"A. Author, B. Author and C. Author", font(10, FontWeight::regular, true)}}, left,
                                       504, 124, TextAlignment::center);
            ParagraphStyle abstract;
            abstract.alignment = TextAlignment::justified;
            abstract.lineHeight = 11.5;
            TextLayout a({{{{"Abstract. " + sentence(words, 20) + sentence(words, 25) + sentence(words, 18) +
                                 sentence(words, 22),
                             font(9.5)}},
                           abstract}},
                         420);
            a.draw(g, 96, 150);
            top = 150 + a.measuredHeight() + 20;
        } else if (page % 5 == 0) {
            canvas.drawImage({left, columnTop, 504, 170}, 2, figure);
            TextLayout::drawSingleLine(g, {{"Figure " + std::to_string(page / 5) + ". " + sentence(words, 10), font(8.5)}},
                                       left, 504, columnTop + 186, TextAlignment::left);
            top = columnTop + 200;
        }
        for (double x : {left, left + columnWidth + gutter}) {
            const TextLayout::Position end = text.fit(at, columnBottom - top);
            text.draw(g, x, top, at, end);
            at = end;
        }
        TextLayout::drawSingleLine(g, {{std::to_string(page), font(9)}}, left, 504, 752, TextAlignment::center);
    }
    return canvas.finish();
}

// Measuring ------------------------------------------------------------------------------------------------------------

double milliseconds(Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t index = std::min(values.size() - 1, static_cast<std::size_t>(p * (values.size() - 1) + 0.5));
    return values[index];
}

// Frames until every shown page has its tiles and the workers are idle (every page's picture drawn).
void settle(PDFPaneItem& pane, QQuickWindow& window) {
    for (int round = 0; round < 200 && !pane.isRenderingSettled(); ++round) {
        window.grabWindow();
        QCoreApplication::processEvents();
        pane.waitForRenderWork(std::chrono::seconds(30));
        QCoreApplication::processEvents();
    }
}

void pass(PDFPaneItem& pane, QQuickWindow& window, double speed, const char* label = "") {
    pane.setContentOffset({0, 0});
    settle(pane, window);
    pane.resetRenderStats();
    Steady::time_point rendered{};
    const auto connection = QObject::connect(&window, &QQuickWindow::afterRendering, &window,
                                             [&] { rendered = Steady::now(); }, Qt::DirectConnection);
    const bool dark = *label != 0;
    std::atomic<unsigned long long> blits{0};
    std::size_t peakDarkCache = 0;
    const auto blitObserver =
        dark ? NotificationCenter::defaultCenter().addObserver(SoftDarkPDF::didBlitNotification, nullptr,
                                                               [&blits](const Notification&) { ++blits; })
             : nullptr;
    const double end = pane.viewport().contentSize().height - pane.height() + pane.viewport().topInset();
    const double step = speed / 60;
    const auto frame = std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(1.0 / 60));
    std::vector<double> durations;
    double y = pane.contentOffset().y();
    const Steady::time_point start = Steady::now();
    for (int k = 1; y < end; ++k) {
        // Between frames the loop runs what the workers post.
        const Steady::time_point due = start + k * frame;
        while (Steady::now() < due) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        y = std::min(y + step, end);
        const Steady::time_point stepped = Steady::now();
        rendered = {};
        pane.setContentOffset({pane.contentOffset().x(), y});
        window.grabWindow();
        const Steady::time_point finished = rendered == Steady::time_point{} ? Steady::now() : rendered;
        durations.push_back(milliseconds(finished - stepped));
        if (dark) peakDarkCache = std::max(peakDarkCache, SoftDarkPageImageCache::shared().totalCost());
    }
    QObject::disconnect(connection);
    const auto stats = pane.renderStats();
    std::printf("pass=%s%.0f frames=%zu tiles=%llu median_ms=%.2f p95_ms=%.2f late_pages=%llu blank_frames=%llu "
                "peak_cache_mib=%zu\n",
                label, speed, durations.size(), dark ? blits.load() : static_cast<unsigned long long>(stats.tilesDrawn), percentile(durations, 0.5),
                percentile(durations, 0.95), static_cast<unsigned long long>(stats.latePages),
                static_cast<unsigned long long>(stats.blankFrames),
                ((dark ? peakDarkCache : stats.peakCacheCost) + (1 << 19)) >> 20);
    std::fflush(stdout);
}

void renderLetterAt2x(const std::string& bytes) {
    const auto document = platform::PDFDocument::fromBytes(bytes);
    std::vector<double> durations;
    for (std::size_t index = 0; index < std::min<std::size_t>(document.pageCount(), 20); ++index) {
        const auto page = document.page(index);
        const Rect bounds = page.geometry().displayBounds();
        const Steady::time_point start = Steady::now();
        const auto bitmap = page.render(bounds, 2, platform::PDFRenderAnnotations::shown);
        durations.push_back(milliseconds(Steady::now() - start));
        if (!bitmap) std::fprintf(stderr, "page %zu not drawn\n", index);
    }
    std::printf("render letter@2x median_ms=%.2f\n", percentile(durations, 0.5));
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_SCALE_FACTOR", "2", 1);
    QGuiApplication app(argc, argv);
    const std::string bytes = typesetPaper(50);

    QQuickWindow window;
    window.resize(1000, 800);
    auto* pane = new PDFPaneItem(window.contentItem());
    pane->setSize(QSizeF(1000, 800));
    pane->setDocument(platform::PDFDocument::fromBytes(bytes));
    window.show();
    for (double speed : {2400.0, 12000.0}) pass(*pane, window, speed);
    delete pane;

    // Dark pages: a soft-dark pane over the same paper, prewarmed and refreshed as the reader's panes are.
    MainQueue::setShared(std::make_shared<QtMainQueue>());
    auto* dark = new SoftDarkAwarePDFView(window.contentItem());
    dark->setSize(QSizeF(1000, 800));
    auto document = SoftDarkPDFDocument::fromBytes(bytes);
    document->setCacheIdentity("scroll-bench|" + std::to_string(bytes.size()) + "|0");
    dark->setSoftDarkDocument(document);
    SoftDarkPDF::applySoftDarkAppearance(*dark);
    dark->setDarkPages(true);
    const auto prewarmer = std::make_shared<SoftDarkPrewarmer>();
    prewarmer->attach(*dark);
    const auto refresher = std::make_shared<SoftDarkRefineRefresher>();
    refresher->attach(*dark);
    for (double speed : {2400.0, 12000.0}) {
        SoftDarkPDF::applySoftDarkSwitch(true);  // a cold dark cache for each pass
        prewarmer->kick();
        pass(*dark, window, speed, "dark-");
    }
    delete dark;
    renderLetterAt2x(bytes);
    return 0;
}
