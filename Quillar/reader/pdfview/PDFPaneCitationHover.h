#pragma once
// The citation hover card's model, attached to a PDF pane so that pointing at a citation shows its card.
namespace quillar {

class CitationHoverModel;

class PDFPaneCitationHover {
public:
    virtual ~PDFPaneCitationHover() = default;
    // The model whose card the pane's hover drives; none attaches nothing.
    virtual CitationHoverModel* hoverModel() const { return nullptr; }
};

}  // namespace quillar
