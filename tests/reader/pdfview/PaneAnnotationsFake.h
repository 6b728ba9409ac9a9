#pragma once
// A paper's annotations as a pane reads them and edits them, held in memory: edits are made at once, raise the
// revision and are logged in `edits`; reads of the live list are counted.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Quillar/reader/pdfview/PDFPaneAnnotationDocument.h"

namespace quillar::test {

struct PaneAnnotationsFake final : PDFPaneAnnotationDocument {
    static constexpr const char* prefix = "lexomir.annotationId:";

    std::uint64_t currentRevision = 1;
    std::vector<TextAnnotation> annotations;
    std::set<std::string> superseded;
    std::optional<std::string> itemKey;  // a library item's key
    int inserts = 0;
    // Inserts that finish only when the test runs `deferred`, as a document that stores first would.
    bool deferInserts = false;
    std::vector<std::function<void()>> deferred;
    std::vector<std::string> edits;  // "insert", "positions <id>", "sticky <id>"
    mutable int liveReads = 0;

    std::uint64_t revision() const override { return currentRevision; }
    std::string fileId() const override { return "file-1"; }
    std::optional<std::string> zozuduItemKey() const override { return itemKey; }
    std::vector<TextAnnotation> liveAnnotations() const override {
        ++liveReads;
        std::vector<TextAnnotation> live;
        for (const auto& annotation : annotations)
            if (annotation.isLive()) live.push_back(annotation);
        return live;
    }
    std::set<std::string> supersededEmbeddedMarks() const override { return superseded; }
    TextAnnotation* find(const std::string& id) {
        for (auto& annotation : annotations)
            if (annotation.id == id) return &annotation;
        return nullptr;
    }
    void setColor(const std::string& id, TextAnnotationRGBColor color, std::function<void()> done) override {
        for (auto& annotation : annotations)
            if (annotation.id == id) annotation.color = color;
        ++currentRevision;
        if (done) done();
    }
    bool insertAnnotation(const TextAnnotation& annotation, std::function<void()> done) override {
        ++inserts;
        auto finish = [this, annotation, done] {
            annotations.push_back(annotation);
            edits.push_back("insert");
            ++currentRevision;
            if (done) done();
        };
        if (deferInserts) deferred.push_back(finish);
        else finish();
        return true;
    }
    void setPositions(const std::string& id, const std::set<AnnotationKind>& kinds,
                      std::vector<AnnotationPosition> positions, std::function<void()> done) override {
        TextAnnotation* a = find(id);
        if (!a || !kinds.count(a->kind)) return;
        a->positions = std::move(positions);
        ++currentRevision;
        edits.push_back("positions " + id);
        if (done) done();
    }
    void moveStickyNote(const std::string& id, std::int64_t page, double x, double y,
                        std::function<void()> done) override {
        TextAnnotation* a = find(id);
        if (!a) return;
        a->positions = {AnnotationPosition{{x, y}, {x, y}, page}};
        ++currentRevision;
        edits.push_back("sticky " + id);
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
