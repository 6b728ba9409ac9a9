#include "Platform/pdf/PDFPage.h"
#include "Platform/pdf/PDFPageHandle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace quillar::platform {

namespace {

std::optional<double> finiteNumber(const PDFContentObject& object) {
    auto value = object.numberValue();
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<Rect> rectOf(const PDFContentObject& array) {
    if (!array.isArray() || array.count() != 4) return std::nullopt;
    double v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        auto number = finiteNumber(array.at(i));
        if (!number) return std::nullopt;
        v[i] = *number;
    }
    return Rect(v[0], v[1], v[2] - v[0], v[3] - v[1]).standardized();
}

// /C: one number is grey, three are RGB, four CMYK; any other count (the empty array: transparent) is no colour.
std::optional<PDFFileAnnotation::RGB> colourOf(const PDFContentObject& array) {
    if (!array.isArray()) return std::nullopt;
    const std::size_t count = array.count();
    if (count != 1 && count != 3 && count != 4) return std::nullopt;
    std::array<double, 4> c{};
    for (std::size_t i = 0; i < count; ++i) {
        auto number = finiteNumber(array.at(i));
        if (!number) return std::nullopt;
        c[i] = std::clamp(*number, 0.0, 1.0);
    }
    if (count == 1) return PDFFileAnnotation::RGB{c[0], c[0], c[0]};
    if (count == 3) return PDFFileAnnotation::RGB{c[0], c[1], c[2]};
    const double white = 1 - c[3];
    return PDFFileAnnotation::RGB{(1 - c[0]) * white, (1 - c[1]) * white, (1 - c[2]) * white};
}

std::vector<Point> pointsOf(const PDFContentObject& array) {
    std::vector<Point> points;
    if (!array.isArray()) return points;
    const std::size_t count = std::min(array.count() / 2, PDFPage::maximumQuadPoints);
    for (std::size_t i = 0; i < count; ++i) {
        auto x = finiteNumber(array.at(2 * i)), y = finiteNumber(array.at(2 * i + 1));
        if (x && y) points.push_back({*x, *y});
    }
    return points;
}

// The subtypes in the order of poppler's annotation types, so that the index of a name is its type.
constexpr std::array<std::string_view, 26> kSubtypes{
    "",          "Text",   "Link",  "FreeText",  "Line",     "Square",    "Circle",         "Polygon",
    "PolyLine",  "Highlight", "Underline", "Squiggly", "StrikeOut", "Stamp", "Caret",   "Ink",
    "Popup",     "FileAttachment", "Sound", "Movie", "Widget", "Screen", "PrinterMark", "TrapNet",
    "Watermark", "3D"};

PopplerAnnotType popplerType(std::string_view subtype) {
    for (std::size_t i = 1; i < kSubtypes.size(); ++i)
        if (kSubtypes[i] == subtype) return static_cast<PopplerAnnotType>(i);
    return POPPLER_ANNOT_UNKNOWN;
}

bool nearlyEqual(const Rect& a, const Rect& b) {
    constexpr double tolerance = 0.01;
    return std::abs(a.minX() - b.minX()) <= tolerance && std::abs(a.minY() - b.minY()) <= tolerance &&
           std::abs(a.maxX() - b.maxX()) <= tolerance && std::abs(a.maxY() - b.maxY()) <= tolerance;
}

}  // namespace

std::vector<PDFFileAnnotation> readFileAnnotations(PDFDocumentState& state, std::size_t index) {
    std::vector<PDFFileAnnotation> result;
    try {
        const auto& content = state.contentDocument();
        if (index >= content.pageCount()) return result;
        auto annotations = content.page(index).dictionary().array("Annots");
        if (!annotations) return result;
        const std::size_t count = std::min(annotations->count(), PDFPage::maximumFileAnnotations);
        for (std::size_t position = 0; position < count; ++position) {
            const PDFContentObject entry = annotations->at(position);
            if (!entry.isDictionary()) continue;
            auto subtype = entry.name("Subtype");
            auto rect = rectOf(entry.value("Rect"));
            if (!subtype || !rect) continue;
            PDFFileAnnotation annotation;
            annotation.position = position;
            annotation.subtype = *subtype;
            annotation.name = entry.value("NM").textString();
            annotation.userName = entry.value("T").textString();
            annotation.rgb = colourOf(entry.value("C"));
            if (auto alpha = finiteNumber(entry.value("CA"))) annotation.alpha = std::clamp(*alpha, 0.0, 1.0);
            annotation.quadPoints = pointsOf(entry.value("QuadPoints"));
            annotation.rect = *rect;
            if (auto flags = entry.integer("F")) annotation.hidden = (*flags & 2) != 0;
            result.push_back(std::move(annotation));
        }
    } catch (const std::exception&) {
        // A file or page the content parser cannot read shows no annotations of its own.
        result.clear();
    }
    return result;
}

void applyHiddenAnnotations(PDFDocumentState& state, PopplerPage* page, std::size_t index) {
    const auto wanted = state.shared->hiddenAnnotations(index);
    auto& applied = state.appliedHiding[index];
    if (applied.revision == wanted.revision) return;

    // poppler leaves out the entries of /Annots it cannot read, so the two lists are walked side by side: each file
    // annotation takes the next poppler annotation of its subtype and rectangle.
    const auto fileAnnotations = readFileAnnotations(state, index);
    const PDFPageGeometry geometry = pageGeometry(state, page, index);
    GList* mappings = poppler_page_get_annot_mapping(page);
    std::vector<PopplerAnnot*> annotations;
    for (GList* item = mappings; item; item = item->next)
        annotations.push_back(static_cast<PopplerAnnotMapping*>(item->data)->annot);

    std::size_t next = 0;
    for (const PDFFileAnnotation& file : fileAnnotations) {
        const PopplerAnnotType type = popplerType(file.subtype);
        std::size_t k = next;
        for (; k < annotations.size(); ++k) {
            if (poppler_annot_get_annot_type(annotations[k]) != type) continue;
            PopplerRectangle area;
            poppler_annot_get_rectangle(annotations[k], &area);
            if (nearlyEqual(pageRectOfBoxArea(geometry, area), file.rect)) break;
        }
        if (k == annotations.size()) continue;
        next = k + 1;
        PopplerAnnot* annotation = annotations[k];
        const bool hide = wanted.positions.contains(file.position);
        auto recorded = applied.fileFlags.find(file.position);
        if (hide && recorded == applied.fileFlags.end()) {
            const int flags = poppler_annot_get_flags(annotation);
            applied.fileFlags.emplace(file.position, flags);
            poppler_annot_set_flags(annotation, static_cast<PopplerAnnotFlag>(flags | POPPLER_ANNOT_FLAG_HIDDEN));
        } else if (!hide && recorded != applied.fileFlags.end()) {
            poppler_annot_set_flags(annotation, static_cast<PopplerAnnotFlag>(recorded->second));
            applied.fileFlags.erase(recorded);
        }
    }
    poppler_page_free_annot_mapping(mappings);
    applied.revision = wanted.revision;
}

std::vector<PDFFileAnnotation> PDFPage::fileAnnotations() const {
    std::vector<PDFFileAnnotation> annotations;
    {
        std::lock_guard guard(document_->lock);
        annotations = readFileAnnotations(*document_, index_);
    }
    const auto hidden = document_->shared->hiddenAnnotations(index_);
    for (auto& annotation : annotations) annotation.hidden = annotation.hidden || hidden.positions.contains(annotation.position);
    return annotations;
}

}  // namespace quillar::platform
