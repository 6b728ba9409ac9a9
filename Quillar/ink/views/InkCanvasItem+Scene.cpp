// The canvas in the scene graph: a transform from page points to item points over one geometry node per stroke, one
// for the stroke in progress and the lasso's loop and selection box on top. A drawing shares its strokes, so a
// stroke kept from one drawing to the next keeps its node; a stroke in progress rebuilds only its own.
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QSGTransformNode>
#include <vector>

#include "Quillar/ink/canvas/InkStrokeTessellation.h"
#include "Quillar/ink/views/InkCanvasItem.h"

namespace quillar {

using platform::ink::Stroke;

namespace {

// The same shapes for the software scene graph, which draws no custom geometry: painted with the window's painter.
// A strip is filled as the outline its two sides make.
class PaintedShapeNode : public QSGRenderNode {
public:
    PaintedShapeNode(QQuickWindow* window, QSGGeometry::DrawingMode mode) : window_(window), mode_(mode) {}

    void set(const std::vector<InkStripVertex>& vertices, QColor color) {
        path_ = QPainterPath();
        color_ = color;
        if (!vertices.empty()) {
            if (mode_ == QSGGeometry::DrawTriangleStrip) {
                path_.moveTo(vertices[0].x, vertices[0].y);
                for (std::size_t i = 2; i < vertices.size(); i += 2) path_.lineTo(vertices[i].x, vertices[i].y);
                for (std::size_t k = vertices.size(); k-- > 0;)
                    if (k % 2 == 1) path_.lineTo(vertices[k].x, vertices[k].y);
                path_.closeSubpath();
            } else {
                path_.moveTo(vertices[0].x, vertices[0].y);
                for (std::size_t i = 1; i < vertices.size(); ++i) path_.lineTo(vertices[i].x, vertices[i].y);
                if (mode_ == QSGGeometry::DrawLineLoop) path_.closeSubpath();
            }
        }
        bounds_ = path_.boundingRect().adjusted(-1, -1, 1, 1);
        markDirty(QSGNode::DirtyMaterial);
    }

    void render(const RenderState* state) override {
        if (path_.isEmpty()) return;
        auto* painter = static_cast<QPainter*>(
            window_->rendererInterface()->getResource(window_, QSGRendererInterface::PainterResource));
        if (!painter) return;
        painter->save();
        // The clip is in window coordinates: set before the node's own transform.
        if (const QRegion* clip = state->clipRegion(); clip && !clip->isEmpty())
            painter->setClipRegion(*clip, Qt::ReplaceClip);
        painter->setTransform(matrix()->toTransform());
        painter->setOpacity(inheritedOpacity());
        painter->setRenderHint(QPainter::Antialiasing);
        if (mode_ == QSGGeometry::DrawTriangleStrip) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(color_);
        } else {
            painter->setPen(QPen(color_, 0));
            painter->setBrush(Qt::NoBrush);
        }
        painter->drawPath(path_);
        painter->restore();
    }
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return bounds_; }

private:
    QQuickWindow* window_;
    QSGGeometry::DrawingMode mode_;
    QPainterPath path_;
    QColor color_;
    QRectF bounds_;
};

}  // namespace

class InkCanvasItem::Scene : public QSGTransformNode {
public:
    struct Entry {
        Stroke stroke;
        QSGNode* node;
    };

    explicit Scene(QQuickWindow* window)
        : window(window),
          software(window && window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        appendChildNode(strokes);
        live = shape(QSGGeometry::DrawTriangleStrip);
        appendChildNode(live);
        loop = shape(QSGGeometry::DrawLineStrip);
        appendChildNode(loop);
        box = shape(QSGGeometry::DrawLineLoop);
        appendChildNode(box);
    }

    QSGNode* shape(QSGGeometry::DrawingMode mode) {
        if (software) return new PaintedShapeNode(window, mode);
        return makeNode(mode);
    }

    void setShape(QSGNode* node, const std::vector<InkStripVertex>& vertices, QColor color) {
        if (software) return static_cast<PaintedShapeNode*>(node)->set(vertices, color);
        auto* geometryNode = static_cast<QSGGeometryNode*>(node);
        setVertices(geometryNode, vertices);
        setColor(geometryNode, color);
    }
    ~Scene() override {
        strokes->removeAllChildNodes();
        for (Entry& e : entries) delete e.node;
    }

    static QSGGeometryNode* makeNode(QSGGeometry::DrawingMode mode) {
        auto* node = new QSGGeometryNode;
        auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 0);
        geometry->setDrawingMode(mode);
        geometry->setLineWidth(1);
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGFlatColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
        node->setFlag(QSGNode::OwnedByParent);
        return node;
    }

    static void setColor(QSGGeometryNode* node, QColor color) {
        auto* material = static_cast<QSGFlatColorMaterial*>(node->material());
        if (material->color() == color) return;
        material->setColor(color);
        node->markDirty(QSGNode::DirtyMaterial);
    }

    static void setVertices(QSGGeometryNode* node, const std::vector<InkStripVertex>& vertices) {
        QSGGeometry* geometry = node->geometry();
        geometry->allocate(int(vertices.size()));
        auto* out = geometry->vertexDataAsPoint2D();
        for (std::size_t i = 0; i < vertices.size(); ++i) out[i].set(vertices[i].x, vertices[i].y);
        node->markDirty(QSGNode::DirtyGeometry);
    }

    static QColor colorOf(const Stroke& stroke) {
        const auto& c = stroke.ink().color;
        auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
        return QColor::fromRgbF(unit(c.red), unit(c.green), unit(c.blue), unit(c.alpha));
    }

    QSGNode* strokeNode(const Stroke& stroke, InkCanvasItem& item) {
        QSGNode* node = shape(QSGGeometry::DrawTriangleStrip);
        node->setFlag(QSGNode::OwnedByParent, false);
        fill(node, stroke, item);
        return node;
    }

    void fill(QSGNode* node, const Stroke& stroke, InkCanvasItem& item) {
        std::optional<Rect> shown;
        if (item.renderWindow_) {
            const QRectF& w = *item.renderWindow_;
            shown = Rect(w.x(), w.y(), w.width(), w.height());
        }
        InkStrokeTessellation::tessellate(stroke, item.renderScale_, shown, buffer);
        setShape(node, buffer, colorOf(stroke));
        ++item.tessellated_;
    }

    // Keeps the nodes of strokes that stay; makes nodes for the others, in drawing order.
    void syncStrokes(const std::vector<Stroke>& now, InkCanvasItem& item) {
        strokes->removeAllChildNodes();
        std::vector<Entry> next;
        next.reserve(now.size());
        std::size_t j = 0;
        for (std::size_t i = 0; i < now.size(); ++i) {
            const Stroke& s = now[i];
            if (j < entries.size()) {
                if (entries[j].stroke == s) {
                    next.push_back(entries[j++]);
                    continue;
                }
                if (j + 1 < entries.size() && entries[j + 1].stroke == s) {  // one taken out
                    delete entries[j].node;
                    ++j;
                    next.push_back(entries[j++]);
                    continue;
                }
                const bool inserted = i + 1 < now.size() && entries[j].stroke == now[i + 1];
                if (!inserted) {  // replaced (moved by the lasso, say)
                    delete entries[j].node;
                    ++j;
                }
            }
            next.push_back({s, strokeNode(s, item)});
        }
        for (; j < entries.size(); ++j) delete entries[j].node;
        entries = std::move(next);
        for (Entry& e : entries) strokes->appendChildNode(e.node);
    }

    QQuickWindow* window = nullptr;
    bool software = false;
    // A transform node (the identity), not a plain node: the software scene graph places a node added later under
    // the state it recorded for the parent, and it records none for a plain node, so strokes added after the first
    // frame would be drawn without the canvas's transform.
    QSGNode* strokes = new QSGTransformNode;
    std::vector<Entry> entries;
    QSGNode* live = nullptr;
    QSGNode* loop = nullptr;
    QSGNode* box = nullptr;
    std::vector<InkStripVertex> buffer;
    // Held so that its storage, by whose address the scene knows it, is not reused by a later drawing.
    platform::ink::Drawing drawing;
    std::uint64_t liveRevision = 0;
    std::uint64_t boundsRevision = 0;
};

QSGNode* InkCanvasItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* scene = static_cast<Scene*>(old);
    if (!scene) scene = new Scene(window());

    if (scene->boundsRevision != boundsRevision_) {
        QMatrix4x4 m;
        m.translate(float(-contentOffset_.x()), float(-contentOffset_.y()));
        m.scale(float(zoomScale_));
        scene->setMatrix(m);
        scene->markDirty(QSGNode::DirtyMatrix);
    }

    const auto& strokes = controller_.drawing().strokes();
    const bool rebuildAll = scene->boundsRevision != boundsRevision_;
    if (rebuildAll || &scene->drawing.strokes() != &strokes || scene->drawing.strokes().size() != strokes.size()) {
        if (rebuildAll) {
            scene->strokes->removeAllChildNodes();
            for (auto& e : scene->entries) delete e.node;
            scene->entries.clear();
        }
        scene->syncStrokes(strokes, *this);
        scene->drawing = controller_.drawing();
    }
    scene->boundsRevision = boundsRevision_;

    if (scene->liveRevision != liveRevision_) {
        scene->liveRevision = liveRevision_;
        if (const auto& stroke = controller_.liveStroke()) {
            scene->fill(scene->live, *stroke, *this);
        } else {
            scene->setShape(scene->live, {}, Qt::transparent);
        }
        std::vector<InkStripVertex> loop;
        for (const Point& p : controller_.lassoLoop()) loop.push_back({float(p.x), float(p.y)});
        scene->setShape(scene->loop, loop, QColor(90, 90, 90));
        std::vector<InkStripVertex> box;
        const Rect bounds = controller_.selectionBounds();
        if (!bounds.isNull()) {
            const Rect b = bounds.insetBy(-4, -4);
            box = {{float(b.minX()), float(b.minY())},
                   {float(b.maxX()), float(b.minY())},
                   {float(b.maxX()), float(b.maxY())},
                   {float(b.minX()), float(b.maxY())}};
        }
        scene->setShape(scene->box, box, QColor(0, 122, 255));
        lastLiveSyncNanos_.store(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
    }
    return scene;
}

}  // namespace quillar
