#pragma once
// Finds, from a page's content stream alone (nothing is drawn), the areas that soft-dark drawing keeps in their own
// colours: pictures (image XObjects, inline images), shadings, form XObjects that look like figures, and clusters of
// coloured or curved vector shapes. Also tells whether the page shows any text. Regions are in the page's raw PDF
// user space (y up, the media box's own origin).
//
// Streams from outside are bounded: forms nest at most maximumDepth deep, a form open on the current path is not
// entered again, saved states stop at stackLimit (deeper pushes are only counted), and a page that draws more than
// formDrawLimit forms, reads more than operatorLimit operators or paints more than shapeLimit paths gives no regions
// at all (it then bakes fully dark, which is safe). Regions whose rectangle is not finite are dropped.
#include "Platform/geometry/Affine.h"
#include "Platform/geometry/Rect.h"
#include "Platform/pdfcontent/PDFContentPage.h"
#include "Platform/pdfcontent/PDFContentStream.h"
#include "Quillar/pdf/glyphs/PageGlyphScanner.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace quillar {

class SoftDarkPDFContentRegionScanner {
public:
    enum class RegionKind : std::uint8_t { image, graphic };

    struct Region {
        Rect rect;
        RegionKind kind = RegionKind::image;
        bool operator==(const Region&) const = default;
    };

    struct ScanResult {
        std::vector<Region> regions;
        bool sawText = false;
        // Clusters of vector shapes found in this stream and the forms it draws.
        std::vector<Rect> vectorRects;
        int chromaticShapeCount = 0;
        int curveShapeCount = 0;
    };

    static constexpr int maximumDepth = 8;
    static constexpr std::size_t stackLimit = PageGlyphScanner::stackLimit;
    static constexpr std::size_t formDrawLimit = PageGlyphScanner::formDrawLimit;
    static constexpr std::size_t operatorLimit = PageGlyphScanner::operatorLimit;
    // Painted paths remembered per page, for clustering.
    static constexpr std::size_t shapeLimit = 1'000'000;
    // Seed clusters per stream: past it, evidence far from every cluster opens no new one (the seeding is linear in
    // the clusters, so a page of scattered marks cannot make it quadratic without bound).
    static constexpr std::size_t clusterLimit = 4096;

    // Shape clustering: the gap that joins shapes, the smallest cluster side kept, and the evidence a cluster needs.
    static constexpr double clusterGap = 8;
    static constexpr double minimumClusterSide = 24;
    static constexpr int minimumClusterCount = 12;
    // A colour is chromatic when its components spread by more than this.
    static constexpr double chromaticSpread = 0.12;

    // The page's regions followed by one graphic region per vector cluster, in order. Empty when a page limit was hit.
    static std::vector<Region> regions(const platform::PDFContentPage& page);

    // One stream scanned under `ctm` and `clip` (page space; none for unclipped) at nesting `depth` (0 for a page).
    // The empty result for a depth above maximumDepth, or when a limit was hit.
    static ScanResult scanContentStream(const platform::PDFContentStream& stream, const Affine& ctm,
                                        const std::optional<Rect>& clip, int depth);

    // The vector rectangles of a list of painted shapes (exposed so that the clustering rules can be checked alone).
    struct Shape {
        Rect rect;
        bool isEvidence = false;
    };
    static std::vector<Rect> clusters(const std::vector<Shape>& shapes);

    // Shared by the streams of one page: the guards against hostile content.
    struct PageBudget {
        std::size_t operatorsRead = 0;
        std::size_t formsDrawn = 0;
        std::size_t shapes = 0;
        std::vector<platform::PDFContentObject> openForms;
        bool exhausted = false;
    };
    static ScanResult scanContentStream(const platform::PDFContentStream& stream, const Affine& ctm,
                                        const std::optional<Rect>& clip, int depth, PageBudget& budget);
};

}  // namespace quillar
