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
    deleteChildren(node.transform);
    const auto rectangle = [&](const QRectF& rect, const QColor& color) {
        QSGRectangleNode* r = window.createRectangleNode();
        r->setRect(rect);
        r->setColor(color);
        node.transform->appendChildNode(r);
    };
    const QRectF paper(QPointF(0, 0), page.size);
    if (page.shadow && page.scale > 0) {
        // A soft edge a few screen points wide, whatever the zoom.
        const double unit = 1 / page.scale;
        rectangle(paper.adjusted(-2 * unit, -1 * unit, 2 * unit, 3 * unit), QColor(0, 0, 0, 14));
        rectangle(paper.adjusted(-1 * unit, 0, 1 * unit, 2 * unit), QColor(0, 0, 0, 26));
        rectangle(paper.adjusted(-0.5 * unit, -0.5 * unit, 0.5 * unit, 1 * unit), QColor(0, 0, 0, 40));
    }
    rectangle(paper, page.paper);
    for (const auto& fill : page.sourceFills) rectangle(fill.rect, fill.color);
    for (const auto& image : page.images) {
        QSGImageNode* n = window.createImageNode();
        n->setTexture(texture(image, window));
        n->setOwnsTexture(false);
        n->setRect(image.target);
        n->setFiltering(image.nearest ? QSGTexture::Nearest : QSGTexture::Linear);
        node.transform->appendChildNode(n);
    }
    for (const auto& fill : page.overlays) rectangle(fill.rect, fill.color);
    node.stamp = page.stamp;
}

void PDFPaneSceneNode::update(const PDFPaneScene& scene, QQuickWindow& window) {
    if (!background_) {
        background_ = window.createRectangleNode();
        appendChildNode(background_);
    }
    background_->setRect(QRectF(QPointF(0, 0), scene.size));
    background_->setColor(scene.background);

    std::unordered_set<PDFTileKey, PDFTileKeyHash> shown;
    std::map<int, PageNode> kept;
    for (const PDFPaneScene::Page& page : scene.pages) {
        PageNode node;
        if (auto found = pages_.find(page.index); found != pages_.end()) {
            node = found->second;
            pages_.erase(found);
        } else {
            node.transform = new QSGTransformNode;
            node.stamp = ~page.stamp;
        }
        // Pages are drawn in the scene's order.
        if (node.transform->parent()) removeChildNode(node.transform);
        appendChildNode(node.transform);
        QMatrix4x4 matrix;
        matrix.translate(float(page.origin.x()), float(page.origin.y()));
        matrix.scale(float(page.scale), float(page.scale));
        node.transform->setMatrix(matrix);
        if (node.stamp != page.stamp) rebuild(node, page, window);
        for (const auto& image : page.images) shown.insert(image.key);
        kept[page.index] = node;
    }
    for (auto& [index, node] : pages_) {
        removeChildNode(node.transform);
        delete node.transform;  // deletes its children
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
