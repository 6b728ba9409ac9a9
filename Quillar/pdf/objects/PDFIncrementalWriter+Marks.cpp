// Reading the application's own annotations back from a page, and the page's annotation array.
#include <charconv>

#include "Quillar/export/StrokeIdentifiers.h"
#include "Quillar/pdf/objects/PDFIncrementalWriter.h"
#include "Quillar/pdf/objects/PDFIncrementalWriterError.h"
#include "Quillar/pdf/objects/PDFObjectReaderError.h"

namespace quillar {

namespace {

constexpr std::string_view ownAnnotationTitle = "Quillar";

// Locale-independent: every real form the lexer accepts (sign, digits, at most one period) converts.
std::optional<double> realNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::vector<PDFObject> PDFIncrementalWriter::annotsArray(const PDFDictionary& page, std::int64_t pageNumber) {
    auto annots = page.lookup("Annots");
    if (!annots) return {};
    PDFObject value = *annots;
    if (auto reference = annots->referenceValue()) {
        value = reader_.resolveObject(reference->number).object;
        if (value.referenceValue()) throw PDFObjectReaderError::malformed("reference to a reference");
    }
    if (auto elements = value.arrayValue()) return *elements;
    if (value.isNull()) return {};
    throw PDFIncrementalWriterError::page("page " + std::to_string(pageNumber) + " /Annots is not an array");
}

std::vector<PDFIncrementalWriter::ExistingMark> PDFIncrementalWriter::existingMarks(std::int64_t pageNumber) {
    auto pageObject = reader_.resolveObject(pageNumber).object;
    auto page = pageObject.dictionaryValue();
    if (!page) throw PDFIncrementalWriterError::page("page " + std::to_string(pageNumber) + " is not a dictionary");

    // A direct array, or a reference to one resolved once; anything else gives an empty list.
    auto numbers = [this](const PDFDictionary& annotation, std::string_view key) {
        std::vector<double> result;
        auto value = annotation.lookup(key);
        if (!value) return result;
        PDFObject array = *value;
        if (auto reference = value->referenceValue()) array = resolvedOrNull(reference->number);
        auto elements = array.arrayValue();
        if (!elements) return result;
        for (const auto& element : *elements) {
            if (auto integer = element.intValue()) {
                result.push_back(static_cast<double>(*integer));
            } else if (auto text = element.realText()) {
                if (auto real = realNumber(*text)) result.push_back(*real);
            }
        }
        return result;
    };

    std::vector<ExistingMark> marks;
    for (const auto& element : annotsArray(*page, pageNumber)) {
        auto reference = element.referenceValue();
        if (!reference) continue;
        auto annotationObject = resolvedOrNull(reference->number);
        auto annotation = annotationObject.dictionaryValue();
        if (!annotation) continue;
        auto title = annotation->lookup("T");
        if (!title || title->textString() != ownAnnotationTitle) continue;
        auto subtype = annotation->lookup("Subtype");
        auto nameValue = annotation->lookup("NM");
        auto name = nameValue ? nameValue->textString() : std::nullopt;
        if (!subtype || !subtype->nameValue() || !name) continue;

        ExistingMark mark;
        mark.number = reference->number;
        mark.subtype = latin1ToUTF8(*subtype->nameValue());
        mark.name = std::move(*name);
        mark.quadPoints = numbers(*annotation, "QuadPoints");
        mark.color = numbers(*annotation, "C");
        if (auto strokes = annotation->lookup("QuillarStrokes")) {
            if (auto text = strokes->textString()) mark.strokes = strokeIdentifiers(*text);
        }
        marks.push_back(std::move(mark));
    }
    return marks;
}

}  // namespace quillar
