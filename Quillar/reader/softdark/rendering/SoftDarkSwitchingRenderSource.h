#pragma once
// Where a soft-dark pane's page pictures come from: while soft-dark is off here, the pane's light tiles; while it is
// on, the dark paper alone (the page is drawn complete as a fill of the paper's grey), until the baked dark pictures
// take this place. Decided at every plan, so a switch shows at the next frame.
#include <memory>

#include "Quillar/reader/pdfpane/rendering/PDFPageRenderSource.h"

namespace quillar {

class PDFTileCache;

class SoftDarkSwitchingRenderSource final : public PDFPageRenderSource {
public:
    explicit SoftDarkSwitchingRenderSource(std::shared_ptr<PDFPageRenderSource> light);

    Plan plan(const PDFPageDrawRequest& request) override;
    bool perform(const PDFRenderWork& work, const platform::PDFDocument& document, std::stop_token stop) override;

private:
    std::shared_ptr<PDFPageRenderSource> light_;
};

}  // namespace quillar
