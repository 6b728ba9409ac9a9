#pragma once
// The translated text of a pane's pages as the page overlays need it: whether the pane's translation has items for a
// page, a layer that shows them over the page, and the formula crops those layers share. The translation interface
// installs the one implementation; until it does there is none, and pages carry no translation layer.
#include <QByteArray>
#include <functional>
#include <memory>

#include "Quillar/reader/pdfview/PDFPaneTranslationOverlay.h"

class QQuickItem;

namespace quillar {

class PageTranslationLayers {
public:
    // The formula crops of one paper, over a page-image provider made from its bytes.
    class Crops {
    public:
        virtual ~Crops() = default;
    };
    struct LayerInputs {
        double pageHeight = 0;
        bool darkened = false;
        double renderScale = 1;
        std::shared_ptr<Crops> crops;
    };

    virtual ~PageTranslationLayers() = default;

    // The installed implementation, or none.
    static PageTranslationLayers* shared();
    static void install(std::shared_ptr<PageTranslationLayers> layers);

    virtual bool hasItems(const PDFPaneTranslationOverlay& overlay, int pageIndex) const = 0;
    // A new, empty layer: an item with the properties "itemCount" and "renderScale".
    virtual QQuickItem* makeLayer() = 0;
    // Gives the layer the page's items and its inputs. It lays its items out again when the page height, the
    // darkening or the items changed, and renders its patches again when the render scale moved by more than 0.001.
    virtual void update(QQuickItem& layer, const PDFPaneTranslationOverlay& overlay, int pageIndex,
                        const LayerInputs& inputs) = 0;
    // Crops for the paper's bytes; `ready` runs on the main thread once they are loaded.
    virtual std::shared_ptr<Crops> makeCrops(const QByteArray& documentData, std::function<void()> ready) = 0;
    // Lays the layer's items out again (their crops became ready).
    virtual void relayout(QQuickItem& layer) = 0;
};

}  // namespace quillar
