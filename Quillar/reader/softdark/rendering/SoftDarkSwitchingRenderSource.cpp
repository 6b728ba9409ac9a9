#include "Quillar/reader/softdark/rendering/SoftDarkSwitchingRenderSource.h"

#include "Quillar/reader/softdark/state/SoftDarkPDF.h"

namespace quillar {

SoftDarkSwitchingRenderSource::SoftDarkSwitchingRenderSource(std::shared_ptr<PDFPageRenderSource> light)
    : light_(std::move(light)) {}

PDFPageRenderSource::Plan SoftDarkSwitchingRenderSource::plan(const PDFPageDrawRequest& request) {
    if (!SoftDarkPDF::isEnabledHere()) return light_ ? light_->plan(request) : Plan{};
    Plan plan;
    plan.drawing.fills.push_back(
        {Rect(0, 0, request.displaySize.width, request.displaySize.height), SoftDarkPDF::pageBackgroundColor()});
    plan.drawing.complete = true;
    return plan;
}

bool SoftDarkSwitchingRenderSource::perform(const PDFRenderWork& work, const platform::PDFDocument& document,
                                       std::stop_token stop) {
    // Work comes only from light plans (a plan made just before a switch may still be performed).
    return light_ && light_->perform(work, document, std::move(stop));
}

}  // namespace quillar
