#pragma once
// Where a soft-dark pane's page pictures come from: while soft-dark is off here, the pane's light tiles; while it is
// on, the dark draw of the soft-dark document on show (SoftDarkPageRenderSource), or the dark paper alone while the
// pane shows no soft-dark document. Decided at every plan, so a switch shows at the next frame; work is performed by
// the side the switch names when it runs (a plan made just before a switch only draws a picture that is not shown).
#include <memory>
#include <mutex>

#include "Quillar/reader/pdfpane/rendering/PDFPageRenderSource.h"

namespace quillar {

class SoftDarkPDFDocument;
class SoftDarkPageRenderSource;

class SoftDarkPaneRenderSource final : public PDFPageRenderSource {
public:
    explicit SoftDarkPaneRenderSource(std::shared_ptr<PDFPageRenderSource> light);

    // The document whose dark pages are drawn from now on (none: the dark paper alone).
    void setDocument(std::shared_ptr<SoftDarkPDFDocument> document);

    Plan plan(const PDFPageDrawRequest& request) override;
    bool perform(const PDFRenderWork& work, const platform::PDFDocument& document, std::stop_token stop) override;
    // While soft-dark is on here the pane's page pictures are darkened by the pages' transform, so that a page never
    // shows light before its dark images come.
    static constexpr std::uint32_t darkPictureLook = 1;
    std::uint32_t pictureLook() const override;
    void finishPicture(platform::Bitmap& picture, std::uint32_t look) const override;

private:
    std::shared_ptr<PDFPageRenderSource> dark() const;

    std::shared_ptr<PDFPageRenderSource> light_;
    mutable std::mutex mutex_;
    std::shared_ptr<SoftDarkPageRenderSource> dark_;
};

}  // namespace quillar
