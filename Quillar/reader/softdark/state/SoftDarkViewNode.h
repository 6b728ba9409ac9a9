#pragma once
// A part of a PDF pane that soft-dark code asks to draw again (a page, an overlay, the pane itself), as a tree: the
// pane implements it over its own items. A node carrying SoftDarkViewNode::zoomSnapshotTag (the zoom snapshot shown
// during a pinch) is left alone with everything inside it, so that a repaint cannot replace the snapshot mid-pinch.
#include <vector>

namespace quillar {

class SoftDarkViewNode {
public:
    static constexpr int zoomSnapshotTag = 23898;

    virtual ~SoftDarkViewNode() = default;
    virtual int tag() const { return 0; }
    // Marks the node's own drawing as out of date (its children are asked separately).
    virtual void setNeedsDisplay() = 0;
    // In drawing order.
    virtual std::vector<SoftDarkViewNode*> subnodes() const { return {}; }
};

}  // namespace quillar
