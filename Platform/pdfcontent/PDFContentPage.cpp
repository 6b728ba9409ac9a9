#include "Platform/pdfcontent/PDFContentPage.h"

#include "Platform/pdfcontent/QPDFHandle.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <cmath>

namespace quillar::platform {

PDFContentPage::PDFContentPage(std::shared_ptr<const void> document, PDFContentObject dictionary)
    : document_(std::move(document)), dictionary_(std::move(dictionary)) {}

static Rect boxRect(QPDFObjectHandle box) {
    if (!box.isInitialized() || !box.isArray() || box.getArrayNItems() < 4) return Rect::null();
    double v[4];
    for (int i = 0; i < 4; ++i) {
        QPDFObjectHandle item = box.getArrayItem(i);
        if (!item.isNumber()) return Rect::null();
        v[i] = item.getNumericValue();
        if (!std::isfinite(v[i])) return Rect::null();
    }
    return Rect(v[0], v[1], v[2] - v[0], v[3] - v[1]).standardized();
}

static QPDFObjectHandle inherited(const PDFContentObject& page, const char* key) {
    return QPDFPageObjectHelper(handleOf(page)).getAttribute(key, false);
}

Rect PDFContentPage::mediaBox() const {
    try {
        return boxRect(inherited(dictionary_, "/MediaBox"));
    } catch (const std::exception&) {
        return Rect::null();
    }
}

Rect PDFContentPage::cropBox() const {
    Rect media = mediaBox();
    try {
        Rect crop = boxRect(inherited(dictionary_, "/CropBox"));
        if (crop.isNull()) return media;
        return media.isNull() ? crop : crop.intersection(media);
    } catch (const std::exception&) {
        return media;
    }
}

int PDFContentPage::rotation() const {
    try {
        QPDFObjectHandle rotate = inherited(dictionary_, "/Rotate");
        if (!rotate.isInitialized() || !rotate.isInteger()) return 0;
        long long degrees = rotate.getIntValue() % 360;
        if (degrees < 0) degrees += 360;
        return static_cast<int>(degrees / 90 * 90);
    } catch (const std::exception&) {
        return 0;
    }
}

PDFContentObject PDFContentPage::resources() const {
    try {
        QPDFObjectHandle resources = inherited(dictionary_, "/Resources");
        if (resources.isInitialized() && resources.isDictionary()) return wrap(resources);
    } catch (const std::exception&) {
    }
    return PDFContentObject();
}

}  // namespace quillar::platform
