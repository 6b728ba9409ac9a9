#pragma once
// A paper's annotations as a pane reads them, held in memory.
#include <string>

#include "Quillar/reader/pdfview/PDFPaneAnnotationDocument.h"

namespace quillar::test {

struct PaneAnnotationsFake final : PDFPaneAnnotationDocument {
    static constexpr const char* prefix = "lexomir.annotationId:";

    std::uint64_t currentRevision = 1;
    std::vector<TextAnnotation> annotations;
    std::set<std::string> superseded;

    std::uint64_t revision() const override { return currentRevision; }
    std::string fileId() const override { return "file-1"; }
    std::optional<std::string> zozuduItemKey() const override { return std::nullopt; }
    std::vector<TextAnnotation> liveAnnotations() const override {
        std::vector<TextAnnotation> live;
        for (const auto& annotation : annotations)
            if (annotation.isLive()) live.push_back(annotation);
        return live;
    }
    std::set<std::string> supersededEmbeddedMarks() const override { return superseded; }
    // Edits are made at once and raise the revision.
    void setColor(const std::string& id, TextAnnotationRGBColor color, std::function<void()> done) override {
        for (auto& annotation : annotations)
            if (annotation.id == id) annotation.color = color;
        ++currentRevision;
        if (done) done();
    }
    void setFreeTextRotation(const std::string& id, double degrees, std::function<void()> done) override {
        for (auto& annotation : annotations)
            if (annotation.id == id && annotation.kind == AnnotationKind::freeText) annotation.rotation = degrees;
        ++currentRevision;
        if (done) done();
    }
};

}  // namespace quillar::test
