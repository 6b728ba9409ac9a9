#pragma once
// The PDF pane's scene-graph root: the background and one transform node per shown page, and the textures of the
// page images, made from their bitmaps when first shown and deleted (on the render thread) once no page shows them.
#include <QSGNode>
#include <map>
#include <unordered_map>

#include "Quillar/reader/pdfpane/views/PDFPaneScene.h"

class QQuickWindow;
class QSGRectangleNode;
class QSGTexture;
class QSGTransformNode;

namespace quillar {

class PDFPaneSceneNode : public QSGNode {
public:
    PDFPaneSceneNode();
    ~PDFPaneSceneNode() override;

    void update(const PDFPaneScene& scene, QQuickWindow& window);
    std::size_t textureCount() const { return textures_.size(); }

private:
    // A page's node, holding in drawing order what is drawn in page points under the pixel-for-pixel images, those
    // images, and the marks and selections over them.
    struct PageNode {
        QSGNode* page = nullptr;
        QSGTransformNode* under = nullptr;
        QSGTransformNode* pixels = nullptr;
        QSGTransformNode* over = nullptr;
        std::uint64_t stamp = 0;
    };

    QSGTexture* texture(const PDFPaneScene::Image& image, QQuickWindow& window);
    void rebuild(PageNode& node, const PDFPaneScene::Page& page, QQuickWindow& window);

    QSGRectangleNode* background_ = nullptr;
    std::map<int, PageNode> pages_;
    std::unordered_map<PDFTileKey, QSGTexture*, PDFTileKey::Hash> textures_;
};

}  // namespace quillar
