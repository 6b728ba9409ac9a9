#pragma once
// A paper's annotations as a pane reads them, held in memory, with a mirror that writes one mark per highlight or
// underline position and one per image area, named "lexomir.annotationId:" + id.
#include <string>

#include "Quillar/reader/pdfpane/marks/PDFMarkLayer.h"
#include "Quillar/reader/pdfview/PDFPaneAnnotationDocument.h"

namespace quillar::test {

struct PaneAnnotationsFake final : PDFPaneAnnotationDocument {
    static constexpr const char* prefix = "lexomir.annotationId:";

    std::uint64_t currentRevision = 1;
    std::vector<TextAnnotation> annotations;
    std::set<std::string> superseded;
    int mirrors = 0;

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
    void mirrorIntoPDF(const std::vector<TextAnnotation>& list, SoftDarkPDFDocument&, PDFMarkLayer& layer) override {
        ++mirrors;
        std::vector<PDFMark> marks;
        for (const auto& annotation : list) {
            if (!annotation.isLive() || annotation.positions.empty()) continue;
            PDFMark mark;
            mark.name = prefix + annotation.id;
            if (annotation.kind == AnnotationKind::image) {
                mark.kind = PDFMarkKind::area;
                mark.pageIndex = int(std::max<std::int64_t>(annotation.positions[0].page - 1, 0));
                mark.rect = annotation.positions[0].rect();
                marks.push_back(mark);
                continue;
            }
            if (annotation.kind != AnnotationKind::highlight && annotation.kind != AnnotationKind::underline) continue;
            mark.kind = annotation.kind == AnnotationKind::highlight ? PDFMarkKind::highlight : PDFMarkKind::underline;
            for (const auto& position : annotation.positions) {
                mark.pageIndex = int(std::max<std::int64_t>(position.page - 1, 0));
                mark.rect = position.rect();
                marks.push_back(mark);
            }
        }
        layer.setMarks(std::move(marks));
    }
    std::map<std::string, int> embeddedAnnotationIds(SoftDarkPDFDocument&, const PDFMarkLayer& layer) const override {
        std::map<std::string, int> counts;
        for (const auto& mark : layer.snapshot()->marks())
            if (mark.name.starts_with(prefix)) ++counts[mark.name.substr(std::string(prefix).size())];
        return counts;
    }
    std::map<std::string, int> expectedMarkCounts(const std::vector<TextAnnotation>& list) const override {
        std::map<std::string, int> counts;
        for (const auto& annotation : list) {
            if (!annotation.isLive() || annotation.positions.empty()) continue;
            if (annotation.kind == AnnotationKind::image) counts[annotation.id] = 1;
            if (annotation.kind == AnnotationKind::highlight || annotation.kind == AnnotationKind::underline)
                counts[annotation.id] = int(annotation.positions.size());
        }
        return counts;
    }
};

}  // namespace quillar::test
