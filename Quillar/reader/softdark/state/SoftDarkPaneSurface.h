#pragma once
// The PDF pane as soft-dark code sees it: what it shows, how sharp, the tree of its parts to repaint and the colour of
// its pages' paper. The pane (or the view coordinator over it) implements it; tests fake it.
#include <memory>
#include <vector>

#include "Platform/graphics/GraphicsTypes.h"
#include "Quillar/reader/softdark/state/SoftDarkViewNode.h"

namespace quillar {

class SoftDarkPDFPage;

class SoftDarkPaneSurface {
public:
    virtual ~SoftDarkPaneSurface() = default;

    // Device pixels per page point: the screen's pixel ratio times the pane's scale, at least 1.
    virtual double pixelScale() const = 0;
    virtual bool hasDocument() const = 0;
    // The visible pages that are soft-dark pages, in page order.
    virtual std::vector<std::shared_ptr<SoftDarkPDFPage>> visibleSoftDarkPages() const = 0;
    // The pane with its page views and overlays.
    virtual SoftDarkViewNode& viewTree() = 0;

    virtual platform::RGBAColor pageBackgroundColor() const = 0;
    virtual void setPageBackgroundColor(platform::RGBAColor color) = 0;
};

}  // namespace quillar
