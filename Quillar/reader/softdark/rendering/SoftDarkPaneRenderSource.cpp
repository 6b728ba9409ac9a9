#include "Quillar/reader/softdark/rendering/SoftDarkPaneRenderSource.h"

#include "Platform/graphics/Bitmap.h"
#include "Quillar/reader/softdark/bake/SoftDarkTransform.h"
#include "Quillar/reader/softdark/document/SoftDarkPageRenderSource.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"

namespace quillar {

SoftDarkPaneRenderSource::SoftDarkPaneRenderSource(std::shared_ptr<PDFPageRenderSource> light)
    : light_(std::move(light)) {}

void SoftDarkPaneRenderSource::setDocument(std::shared_ptr<SoftDarkPDFDocument> document) {
    auto source = document ? std::make_shared<SoftDarkPageRenderSource>(std::move(document)) : nullptr;
    std::lock_guard guard(mutex_);
    dark_ = std::move(source);
}

std::shared_ptr<PDFPageRenderSource> SoftDarkPaneRenderSource::dark() const {
    std::lock_guard guard(mutex_);
    return dark_;
}

PDFPageRenderSource::Plan SoftDarkPaneRenderSource::plan(const PDFPageDrawRequest& request) {
    if (!SoftDarkPDF::isEnabledHere()) return light_ ? light_->plan(request) : Plan{};
    if (const auto source = dark()) return source->plan(request);
    Plan plan;
    plan.drawing.fills.push_back(
        {Rect(0, 0, request.displaySize.width, request.displaySize.height), SoftDarkPDF::pageBackgroundColor()});
    plan.drawing.complete = true;
    return plan;
}

bool SoftDarkPaneRenderSource::perform(const PDFRenderWork& work, const platform::PDFDocument& document,
                                       std::stop_token stop) {
    if (SoftDarkPDF::isEnabledHere()) {
        const auto source = dark();
        return source && source->perform(work, document, std::move(stop));
    }
    return light_ && light_->perform(work, document, std::move(stop));
}

std::uint32_t SoftDarkPaneRenderSource::pictureLook() const {
    return SoftDarkPDF::isEnabledHere() ? darkPictureLook : 0;
}

void SoftDarkPaneRenderSource::finishPicture(platform::Bitmap& picture, std::uint32_t look) const {
    if (look != darkPictureLook) return;
    const SoftDarkMutableBitmapView view = softDarkMutableView(picture);
    if (view.isUsable()) SoftDarkTransform::apply(view, {});
}

}  // namespace quillar
