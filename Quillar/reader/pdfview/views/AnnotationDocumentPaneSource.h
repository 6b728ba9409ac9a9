#pragma once
// The paper's annotation document as a PDF pane reads it. Held weakly: once the document is gone the pane sees no
// annotations.
#include <QPointer>

#include "Quillar/annotations/models/AnnotationDocument.h"
#include "Quillar/reader/pdfview/PDFPaneAnnotationDocument.h"

namespace quillar {

class AnnotationDocumentPaneSource final : public PDFPaneAnnotationDocument {
public:
    explicit AnnotationDocumentPaneSource(AnnotationDocument* document) : document_(document) {}

    std::uint64_t revision() const override { return document_ ? document_->revision() : 0; }
    std::string fileId() const override { return document_ ? document_->fileId() : std::string(); }
    std::optional<std::string> zozuduItemKey() const override {
        return document_ ? document_->zozuduItemKey() : std::nullopt;
    }
    std::vector<TextAnnotation> liveAnnotations() const override {
        return document_ ? document_->liveAnnotations() : std::vector<TextAnnotation>{};
    }
    std::set<std::string> supersededEmbeddedMarks() const override {
        return document_ ? document_->supersededEmbeddedMarks() : std::set<std::string>{};
    }
    void setColor(const std::string& id, TextAnnotationRGBColor color, std::function<void()> done) override {
        if (document_) document_->setColor(id, std::nullopt, color.r, color.g, color.b, std::move(done));
    }
    bool insertAnnotation(const TextAnnotation& annotation, std::function<void()> done) override {
        if (!document_) return false;
        document_->insertAnnotation(annotation, true, true, std::move(done));
        return true;
    }
    void setFreeTextRotation(const std::string& id, double degrees, std::function<void()> done) override {
        if (document_)
            document_->setRotation(id, std::set<AnnotationKind>{AnnotationKind::freeText}, degrees, std::move(done));
    }
    void setPositions(const std::string& id, const std::set<AnnotationKind>& kinds,
                      std::vector<AnnotationPosition> positions, std::function<void()> done) override {
        if (document_) document_->setPositions(id, kinds, std::move(positions), std::move(done));
    }
    void moveStickyNote(const std::string& id, std::int64_t page, double x, double y,
                        std::function<void()> done) override {
        if (document_)
            document_->moveStickyNote(id, std::set<AnnotationKind>{AnnotationKind::stickyNote}, page, x, y,
                                      std::move(done));
    }
    std::optional<std::string> addImageArea(std::vector<AnnotationPosition> positions, TextAnnotationRGBColor color,
                                            std::function<void()> done) override {
        if (!document_) return std::nullopt;
        return document_->addAnnotation(std::move(positions), color.r, color.g, color.b, std::move(done)).id;
    }
    AnnotationDocument* document() const { return document_; }

private:
    QPointer<AnnotationDocument> document_;
};

}  // namespace quillar
