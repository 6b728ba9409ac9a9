#pragma once
// The citation hover card's model, attached to a PDF pane so that pointing at a citation shows its card.
namespace quillar {

class PDFPaneCitationHover {
public:
    virtual ~PDFPaneCitationHover() = default;
};

}  // namespace quillar
