// Baking whole pages dark at 2 pixels a point, on one thread pinned to one CPU. Sources: three generated Letter pages
// (typeset text; a vector chart of about 50,000 path operators; a scanned page, one picture, holding a photograph)
// and every page of each PDF named on the command line. Each page is baked cold (a freshly opened document, so its
// region caches are empty) and warm (again on that document, caches filled). Per source:
//   <source> pages=<n> cold_ms=<mean> warm_ms=<mean> p95_ms=<cold p95> render_ms=<n> transform_ms=<n>
//       content_scan_ms=<n> raster_scan_ms=<n> pages_per_s=<cold>
// (the four parts are cold means), then the kernels on their largest bitmaps (the transform on 12 MP, the raster
// scan on 4 MP):
//   kernels transform_mpix_s=<n> raster_mpix_s=<n>
// and last, the pages of all sources, the cold bakes a second over all of them, and the mean cold bake of the
// Letter-size pages against the 30 ms goal (generated pages are baked generatedRounds times each):
//   all pages=<n> pages_per_s=<n> letter_mean_ms=<n> goal_ms=30 met|missed
// With QUILLAR_BENCH_DUMP set to a path, the generated pages are also written there (to time other tools on them).
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <cairo.h>

#include "Platform/graphics/PDFCanvas.h"
#include "Platform/graphics/TextLayout.h"
#include "Platform/pdf/PDFDocument.h"
#include "Quillar/reader/softdark/bake/SoftDarkTransform.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"
#include "Quillar/reader/softdark/scanners/SoftDarkPDFRasterRegionScanner.h"

using namespace quillar;
using platform::DrawRect;
using platform::GraphicsContext;
using platform::ParagraphStyle;
using platform::RGBAColor;
using platform::TextAlignment;
using platform::TextLayout;
using platform::TextParagraph;
using platform::TextStyle;
using Steady = std::chrono::steady_clock;

namespace {

constexpr double pageWidth = 612, pageHeight = 792, bakeScale = 2;
constexpr int generatedRounds = 15;
const RGBAColor black{0, 0, 0, 1};

// The generated pages ---------------------------------------------------------------------------------------------

class Random {
public:
    double next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return double(state_ >> 11) / double(1ull << 53);
    }

private:
    std::uint64_t state_ = 42;
};

std::string words(Random& random, int count) {
    static const char* const list[] = {"the", "of", "estimator", "variance", "and", "model", "is", "sample", "we",
                                       "network", "bound", "data", "in", "convergence", "a", "gradient", "results"};
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(i ? " " : "") + list[std::size_t(random.next() * 17) % 17];
    return text + ". ";
}

void textPage(platform::PDFCanvas& canvas, Random& random) {
    canvas.beginPage();
    GraphicsContext& g = canvas.context();
    const std::string family = TextLayout::availableFamily("Liberation Serif", "serif");
    std::vector<TextParagraph> paragraphs;
    for (int p = 0; p < 14; ++p) {
        ParagraphStyle style;
        style.alignment = TextAlignment::justified;
        style.lineHeight = 11.5;
        style.spaceAfter = 5;
        std::string text;
        for (int s = 0; s < 6; ++s) text += words(random, 12);
        paragraphs.push_back({{{text, TextStyle{family, 9.5, platform::FontWeight::regular, false, black}}}, style});
    }
    TextLayout layout(std::move(paragraphs), 243);
    TextLayout::Position at;
    for (double x : {54.0, 315.0}) {
        const auto end = layout.fit(at, 660);
        layout.draw(g, x, 64, at, end);
        at = end;
    }
}

// Three series of round markers and their polylines: about 50,000 path operators.
void chartPage(platform::PDFCanvas& canvas, Random& random) {
    canvas.beginPage();
    cairo_t* cr = canvas.context().cairo();
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 0.8);
    cairo_move_to(cr, 80, 100);
    cairo_line_to(cr, 80, 500);
    cairo_line_to(cr, 560, 500);
    cairo_stroke(cr);
    const double colours[3][3] = {{0.12, 0.47, 0.71}, {1, 0.5, 0.05}, {0.17, 0.63, 0.17}};
    for (int s = 0; s < 3; ++s) {
        cairo_set_source_rgb(cr, colours[s][0], colours[s][1], colours[s][2]);
        const int points = 8000;
        cairo_move_to(cr, 80, 480);
        for (int i = 1; i < points; ++i)
            cairo_line_to(cr, 80 + 480.0 * i / points, 480 - (s + 1) * 100 * (1 - std::exp(-i / 1500.0)) - 8 * random.next());
        cairo_stroke(cr);
        for (int i = 0; i < 2166; ++i) {
            const double x = 80 + 480 * random.next(), y = 480 - (s + 1) * 110 * random.next();
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, 1.6, 0, 2 * std::numbers::pi);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// A scanned page: one picture over the whole page, paper with lines of "text" and a photograph.
void scanPage(platform::PDFCanvas& canvas, Random& random) {
    canvas.beginPage();
    canvas.drawImage({0, 0, pageWidth, pageHeight}, 2, [&](GraphicsContext& g) {
        g.fillRect({0, 0, pageWidth, pageHeight}, {0.97, 0.96, 0.93, 1});
        for (double y = 80; y < 740; y += 12) {
            if (y > 300 && y < 520) continue;
            for (double x = 60; x < 550;) {
                const double w = 8 + 30 * random.next();
                g.fillRect({x, y, std::min(w, 552 - x), 6}, {0.1, 0.1, 0.1, 1});
                x += w + 5;
            }
        }
        for (int row = 0; row < 50; ++row)
            for (int column = 0; column < 80; ++column) {
                const double t = column / 80.0, u = row / 50.0;
                g.fillRect({150.0 + 4 * column, 310.0 + 4 * row, 4, 4},
                           {0.3 + 0.6 * t, 0.2 + 0.5 * u * (1 - t), 0.6 - 0.4 * u, 1});
            }
    });
}

std::string generatedPages() {
    platform::PDFCanvas canvas(pageWidth, pageHeight, "Soft-dark bake pages", "Quillar");
    Random random;
    textPage(canvas, random);
    chartPage(canvas, random);
    scanPage(canvas, random);
    return canvas.finish();
}

// Measuring --------------------------------------------------------------------------------------------------------

double milliseconds(Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double mean(const std::vector<double>& values) {
    if (values.empty()) return 0;
    double sum = 0;
    for (double v : values) sum += v;
    return sum / double(values.size());
}

double percentile95(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(std::ceil(0.95 * double(values.size()))) - 1)];
}

struct Totals {
    std::size_t pages = 0;
    std::size_t bakes = 0;
    double coldMs = 0;
    std::vector<double> letterColdMs;
};

// Bakes one page of `bytes` cold (fresh document) and warm; answers false when the document cannot be opened.
struct PageBake {
    double coldMs = 0, warmMs = 0;
    SoftDarkPDFPage::BakeTimings parts;
    bool letter = false;
};

std::optional<PageBake> bakePage(const std::string& bytes, std::size_t index) {
    auto document = SoftDarkPDFDocument::fromBytes(bytes);
    if (!document) return std::nullopt;
    auto page = document->page(index);
    if (!page) return std::nullopt;
    const Size size = page->displaySize();
    const Rect whole(0, 0, size.width, size.height);
    PageBake bake;
    bake.letter = std::fabs(size.width - pageWidth) < 1 && std::fabs(size.height - pageHeight) < 1;
    auto started = Steady::now();
    auto cold = page->bakeBitmap(whole, bakeScale, &bake.parts);
    bake.coldMs = milliseconds(Steady::now() - started);
    started = Steady::now();
    auto warm = page->bakeBitmap(whole, bakeScale);
    bake.warmMs = milliseconds(Steady::now() - started);
    if (!cold.image || !warm.image) std::fprintf(stderr, "page %zu baked no image\n", index);
    return bake;
}

void report(const std::string& source, const std::vector<PageBake>& bakes, std::size_t pages, Totals& totals) {
    std::vector<double> cold, warm, render, transform, content, raster;
    for (const PageBake& b : bakes) {
        cold.push_back(b.coldMs);
        warm.push_back(b.warmMs);
        render.push_back(b.parts.renderMs);
        transform.push_back(b.parts.transformMs);
        content.push_back(b.parts.contentScanMs);
        raster.push_back(b.parts.rasterScanMs);
        totals.coldMs += b.coldMs;
        if (b.letter) totals.letterColdMs.push_back(b.coldMs);
    }
    totals.pages += pages;
    totals.bakes += bakes.size();
    const double coldMean = mean(cold);
    std::printf("%s pages=%zu cold_ms=%.2f warm_ms=%.2f p95_ms=%.2f render_ms=%.2f transform_ms=%.2f "
                "content_scan_ms=%.2f raster_scan_ms=%.2f pages_per_s=%.1f\n",
                source.c_str(), pages, coldMean, mean(warm), percentile95(cold), mean(render), mean(transform),
                mean(content), mean(raster), coldMean > 0 ? 1000 / coldMean : 0);
    std::fflush(stdout);
}

platform::Bitmap whiteBitmap(int width, int height) {
    platform::Bitmap bitmap;
    bitmap.format = platform::Bitmap::Format::bgrx8;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.assign(bitmap.bytesPerRow() * std::size_t(height), 255);
    return bitmap;
}

void kernels(const std::string& generated) {
    // A scanned page drawn at the size of each kernel's largest bitmap.
    auto document = platform::PDFDocument::fromBytes(generated);
    auto page = document.page(2);
    auto drawnAt = [&](double pixels) {
        const double scale = std::sqrt(pixels / (pageWidth * pageHeight));
        auto drawn = page.render(Rect(0, 0, pageWidth, pageHeight), scale, platform::PDFRenderAnnotations::none);
        return std::make_pair(drawn ? std::move(*drawn) : whiteBitmap(1, 1), scale);
    };
    auto [large, largeScale] = drawnAt(12'000'000);
    auto [medium, mediumScale] = drawnAt(4'000'000);

    const int rounds = 10;
    const std::vector<SoftDarkTransform::PixelRect> kept = {{large.width / 4, large.height / 3, large.width * 3 / 4,
                                                             large.height * 2 / 3}};
    double transformMs = 0;
    for (int i = 0; i < rounds; ++i) {
        platform::Bitmap copy = large;
        auto started = Steady::now();
        SoftDarkTransform::apply(softDarkMutableView(copy), kept);
        transformMs += milliseconds(Steady::now() - started);
    }
    double rasterMs = 0;
    std::size_t found = 0;
    for (int i = 0; i < rounds; ++i) {
        auto started = Steady::now();
        found += SoftDarkPDFRasterRegionScanner::regions(softDarkView(medium),
                                                         Rect(0, 0, pageWidth, pageHeight), mediumScale).size();
        rasterMs += milliseconds(Steady::now() - started);
    }
    const double largePixels = double(large.width) * large.height, mediumPixels = double(medium.width) * medium.height;
    std::printf("kernels transform_mpix_s=%.0f raster_mpix_s=%.0f\n", rounds * largePixels / 1e6 / (transformMs / 1000),
                rounds * mediumPixels / 1e6 / (rasterMs / 1000));
    if (found == 0) std::fprintf(stderr, "the raster scan found no picture on the scanned page\n");
    (void)largeScale;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
    // One thread on one CPU, so that the figures do not wander between cores.
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const int cpu = std::max(sched_getcpu(), 0);
    CPU_SET(cpu, &cpus);
    if (sched_setaffinity(0, sizeof cpus, &cpus) != 0) std::perror("sched_setaffinity");

    Totals totals;
    const std::string generated = generatedPages();
    if (const char* dump = std::getenv("QUILLAR_BENCH_DUMP")) std::ofstream(dump, std::ios::binary) << generated;
    const char* const names[] = {"generated:text", "generated:chart", "generated:scan"};
    for (std::size_t index = 0; index < 3; ++index) {
        std::vector<PageBake> bakes;
        for (int round = 0; round < generatedRounds; ++round)
            if (auto bake = bakePage(generated, index)) bakes.push_back(*bake);
        report(names[index], bakes, 1, totals);
    }

    for (int arg = 1; arg < argc; ++arg) {
        const std::string path = argv[arg];
        const auto bytes = readFile(path);
        auto document = bytes ? SoftDarkPDFDocument::fromBytes(*bytes) : nullptr;
        if (!document) {
            std::fprintf(stderr, "%s cannot be opened\n", path.c_str());
            continue;
        }
        std::vector<PageBake> bakes;
        for (std::size_t index = 0; index < document->pageCount(); ++index)
            if (auto bake = bakePage(*bytes, index)) bakes.push_back(*bake);
        const std::string name = path.substr(path.find_last_of('/') + 1);
        report(name, bakes, document->pageCount(), totals);
    }

    kernels(generated);

    const double letterMean = mean(totals.letterColdMs);
    std::printf("all pages=%zu pages_per_s=%.1f letter_mean_ms=%.2f goal_ms=30 %s\n", totals.pages,
                totals.coldMs > 0 ? 1000 * double(totals.bakes) / totals.coldMs : 0, letterMean,
                letterMean <= 30 ? "met" : "missed");
    return 0;
}
