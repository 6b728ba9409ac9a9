#pragma once
// A PDF pane as the tree soft-dark repaints walk: the pane, then its visible pages, then its child items (overlay
// hosts, floating overlays) with theirs. An item carries a tag in its dynamic property "softDarkTag"; the zoom
// snapshot carries SoftDarkViewNode::zoomSnapshotTag there, which keeps it and everything inside it from a repaint.
// Children are read afresh whenever they are asked for, so the tree follows the pane as it changes.
#include <QPointer>
#include <QQuickItem>
#include <memory>
#include <vector>

#include "Quillar/reader/softdark/state/SoftDarkViewNode.h"

namespace quillar {

class PDFPaneItem;

class SoftDarkPaneViewTree final : public SoftDarkViewNode {
public:
    static constexpr const char* tagProperty = "softDarkTag";

    explicit SoftDarkPaneViewTree(PDFPaneItem& pane);
    ~SoftDarkPaneViewTree() override;

    int tag() const override;
    // The pane is drawn again (every page's picture is asked for afresh).
    void setNeedsDisplay() override;
    std::vector<SoftDarkViewNode*> subnodes() const override;

    // The tag an item carries (0 without one).
    static int tagOf(const QQuickItem& item);

private:
    PDFPaneItem& pane_;
    mutable std::vector<std::unique_ptr<SoftDarkViewNode>> children_;
};

}  // namespace quillar
