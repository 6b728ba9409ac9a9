#include "Quillar/reader/overlays/views/PageTranslationLayers.h"

namespace quillar {

namespace {

std::shared_ptr<PageTranslationLayers>& installed() {
    static std::shared_ptr<PageTranslationLayers> layers;
    return layers;
}

}  // namespace

PageTranslationLayers* PageTranslationLayers::shared() { return installed().get(); }

void PageTranslationLayers::install(std::shared_ptr<PageTranslationLayers> layers) { installed() = std::move(layers); }

}  // namespace quillar
