#pragma once
// A fake pane for soft-dark tests: a document of Letter text pages, all visible, a pixel scale to set, and a view
// tree of the pane, one page view and the zoom snapshot with a view inside it, each counting its repaints.
#include <memory>
#include <vector>

#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/state/SoftDarkPaneSurface.h"

namespace quillar::test {

class CountingViewNode : public SoftDarkViewNode {
public:
    explicit CountingViewNode(int tag = 0) : tag_(tag) {}
    int tag() const override { return tag_; }
    void setNeedsDisplay() override { ++repaints; }
    std::vector<SoftDarkViewNode*> subnodes() const override { return children; }

    int repaints = 0;
    std::vector<SoftDarkViewNode*> children;

private:
    int tag_;
};

class SoftDarkTestSurface : public SoftDarkPaneSurface {
public:
    explicit SoftDarkTestSurface(int pages);

    double pixelScale() const override { return scale; }
    bool hasDocument() const override { return document != nullptr; }
    std::vector<std::shared_ptr<SoftDarkPDFPage>> visibleSoftDarkPages() const override;
    SoftDarkViewNode& viewTree() override { return root; }
    platform::RGBAColor pageBackgroundColor() const override { return pageColour; }
    void setPageBackgroundColor(platform::RGBAColor color) override {
        pageColour = color;
        ++colourSets;
    }

    std::shared_ptr<SoftDarkPDFDocument> document;
    double scale = 2;
    CountingViewNode root, page, snapshot{SoftDarkViewNode::zoomSnapshotTag}, insideSnapshot;
    platform::RGBAColor pageColour{1, 1, 1, 1};
    int colourSets = 0;
};

}  // namespace quillar::test
