#include "Quillar/reader/pdfpane/views/PDFPaneSceneNode.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QSGTexture>
#include <QSGTransformNode>
#include <unordered_set>

namespace quillar {

namespace {

void deleteChildren(QSGNode* node) {
    while (QSGNode* child = node->firstChild()) {
        node->removeChildNode(child);
        delete child;
    }
}

void releaseBitmap(void* info) { delete static_cast<std::shared_ptr<const platform::Bitmap>*>(info); }

}  // namespace

PDFPaneSceneNode::PDFPaneSceneNode() = default;

PDFPaneSceneNode::~PDFPaneSceneNode() {
    for (auto& [key, texture] : textures_) delete texture;
}

QSGTexture* PDFPaneSceneNode::texture(const PDFPaneScene::Image& image, QQuickWindow& window) {
    if (const auto found = textures_.find(image.key); found != textures_.end()) return found->second;
    const platform::Bitmap& bitmap = *image.bitmap;
    // The image reads the bitmap in place (cairo's RGB24 is QImage's RGB32) and keeps it until the upload is done.
    const QImage wrapped(bitmap.pixels.data(), bitmap.width, bitmap.height, static_cast<qsizetype>(bitmap.bytesPerRow()),
                         QImage::Format_RGB32, releaseBitmap, new std::shared_ptr<const platform::Bitmap>(image.bitmap));
    QSGTexture* texture = window.createTextureFromImage(wrapped, QQuickWindow::TextureIsOpaque);
    textures_[image.key] = texture;
    return texture;
}

void PDFPaneSceneNode::rebuild(PageNode& node, const PDFPaneScene::Page& page, QQuickWindow& window) {
    for (QSGNode* part : {static_cast<QSGNode*>(node.under), static_cast<QSGNode*>(node.pixels),
                          static_cast<QSGNode*>(node.over)})
        deleteChildren(part);
    const auto rectangle = [&](QSGNode* parent, const QRectF& rect, const QColor& color) {
        QSGRectangleNode* r = window.createRectangleNode();
        r->setRect(rect);
        r->setColor(color);
        parent->appendChildNode(r);
    };
    const auto image = [&](QSGNode* parent, const PDFPaneScene::Image& image) {
        QSGImageNode* n = window.createImageNode();
        n->setTexture(texture(image, window));
        n->setOwnsTexture(false);
        n->setRect(image.target);
        n->setFiltering(image.nearest ? QSGTexture::Nearest : QSGTexture::Linear);
        parent->appendChildNode(n);
    };
    const QRectF paper(QPointF(0, 0), page.size);
    if (page.shadow && page.scale > 0) {
        // A soft edge a few screen points wide, whatever the zoom, drawn as strips around the paper so that
        // nothing is blended under it.
        const double unit = 1 / page.scale;
        const auto frame = [&](double outLeft, double outTop, double outRight, double outBottom, const QColor& color) {
            const QRectF outer = paper.adjusted(-outLeft * unit, -outTop * unit, outRight * unit, outBottom * unit);
            rectangle(node.under, QRectF(outer.left(), outer.top(), outer.width(), paper.top() - outer.top()), color);
            rectangle(node.under, QRectF(outer.left(), paper.bottom(), outer.width(), outer.bottom() - paper.bottom()),
                      color);
            rectangle(node.under, QRectF(outer.left(), paper.top(), paper.left() - outer.left(), paper.height()), color);
            rectangle(node.under, QRectF(paper.right(), paper.top(), outer.right() - paper.right(), paper.height()),
                      color);
        };
        frame(2, 1, 2, 3, QColor(0, 0, 0, 14));
        frame(1, 0, 1, 2, QColor(0, 0, 0, 26));
        frame(0.5, 0.5, 0.5, 1, QColor(0, 0, 0, 40));
    }
    rectangle(node.under, paper, page.paper);
    for (const auto& fill : page.sourceFills) rectangle(node.under, fill.rect, fill.color);
    for (const auto& i : page.images) image(node.under, i);
    for (const auto& i : page.pixelImages) image(node.pixels, i);
    for (const auto& fill : page.overlays) rectangle(node.over, fill.rect, fill.color);
    node.stamp = page.stamp;
}

void PDFPaneSceneNode::update(const PDFPaneScene& scene, QQuickWindow& window) {
    if (!background_) {
        background_ = window.createRectangleNode();
        appendChildNode(background_);
    }
    background_->setRect(QRectF(QPointF(0, 0), scene.size));
    background_->setColor(scene.background);

    std::unordered_set<PDFTileKey, PDFTileKey::Hash> shown;
    std::map<int, PageNode> kept;
    for (const PDFPaneScene::Page& page : scene.pages) {
        PageNode node;
        if (auto found = pages_.find(page.index); found != pages_.end()) {
            node = found->second;
            pages_.erase(found);
        } else {
            node.page = new QSGNode;
            node.under = new QSGTransformNode;
            node.pixels = new QSGTransformNode;
            node.over = new QSGTransformNode;
            for (QSGTransformNode* part : {node.under, node.pixels, node.over}) node.page->appendChildNode(part);
            node.stamp = ~page.stamp;
        }
        QMatrix4x4 matrix;
        matrix.translate(float(page.origin.x()), float(page.origin.y()));
        matrix.scale(float(page.scale), float(page.scale));
        QMatrix4x4 pixels;
        pixels.translate(float(page.pixelOrigin.x()), float(page.pixelOrigin.y()));
        // Pages are drawn in the scene's order.
        if (node.page->parent()) removeChildNode(node.page);
        appendChildNode(node.page);
        for (QSGTransformNode* part : {node.under, node.pixels, node.over})
            part->setMatrix(part == node.pixels ? pixels : matrix);
        if (node.stamp != page.stamp) rebuild(node, page, window);
        for (const auto& image : page.images) shown.insert(image.key);
        for (const auto& image : page.pixelImages) shown.insert(image.key);
        kept[page.index] = node;
    }
    for (auto& [index, node] : pages_) {
        removeChildNode(node.page);
        delete node.page;  // and everything below it
    }
    pages_ = std::move(kept);
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (shown.count(it->first)) {
            ++it;
        } else {
            delete it->second;
            it = textures_.erase(it);
        }
    }
}

}  // namespace quillar
