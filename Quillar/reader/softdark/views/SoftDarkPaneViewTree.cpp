#include "Quillar/reader/softdark/views/SoftDarkPaneViewTree.h"

#include <QVariant>

#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"

namespace quillar {

namespace {

class PageNode final : public SoftDarkViewNode {
public:
    PageNode(PDFPaneItem& pane, int pageIndex) : pane_(&pane), pageIndex_(pageIndex) {}
    void setNeedsDisplay() override {
        if (pane_) pane_->redrawPage(pageIndex_);
    }

private:
    QPointer<PDFPaneItem> pane_;
    int pageIndex_;
};

class ItemNode final : public SoftDarkViewNode {
public:
    explicit ItemNode(QQuickItem& item) : item_(&item) {}
    int tag() const override { return item_ ? SoftDarkPaneViewTree::tagOf(*item_) : 0; }
    void setNeedsDisplay() override {
        if (item_) item_->update();
    }
    std::vector<SoftDarkViewNode*> subnodes() const override {
        children_.clear();
        std::vector<SoftDarkViewNode*> nodes;
        if (!item_) return nodes;
        for (QQuickItem* child : item_->childItems()) {
            children_.push_back(std::make_unique<ItemNode>(*child));
            nodes.push_back(children_.back().get());
        }
        return nodes;
    }

private:
    QPointer<QQuickItem> item_;
    mutable std::vector<std::unique_ptr<SoftDarkViewNode>> children_;
};

}  // namespace

SoftDarkPaneViewTree::SoftDarkPaneViewTree(PDFPaneItem& pane) : pane_(pane) {}

SoftDarkPaneViewTree::~SoftDarkPaneViewTree() = default;

int SoftDarkPaneViewTree::tagOf(const QQuickItem& item) {
    bool ok = false;
    const int tag = item.property(tagProperty).toInt(&ok);
    return ok ? tag : 0;
}

int SoftDarkPaneViewTree::tag() const { return tagOf(pane_); }

void SoftDarkPaneViewTree::setNeedsDisplay() { pane_.update(); }

std::vector<SoftDarkViewNode*> SoftDarkPaneViewTree::subnodes() const {
    children_.clear();
    std::vector<SoftDarkViewNode*> nodes;
    for (int page : pane_.visiblePages()) {
        children_.push_back(std::make_unique<PageNode>(pane_, page));
        nodes.push_back(children_.back().get());
    }
    for (QQuickItem* child : pane_.childItems()) {
        children_.push_back(std::make_unique<ItemNode>(*child));
        nodes.push_back(children_.back().get());
    }
    return nodes;
}

}  // namespace quillar
