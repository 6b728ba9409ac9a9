#pragma once
// The images of sticky-note glyphs: a note sheet in the note's colour with its top right corner folded over, drawn
// once per colour and screen scale and kept for the process under "r-g-b@scale" (a scale of 2 reads "2.0").
// Safe to use from any thread.
#include <QImage>
#include <QString>
#include <cstddef>
#include <map>
#include <mutex>

#include "Quillar/annotations/TextAnnotationRGBColor.h"

namespace quillar {

class StickyGlyphImages {
public:
    static constexpr double width = 38;  // points
    static constexpr double height = 42;
    static constexpr double foldAlpha = 0.35;

    static StickyGlyphImages& shared();

    static QString key(const TextAnnotationRGBColor& color, double scale);
    // The image for the colour at the scale (device pixel ratio set), drawn on the first ask.
    QImage image(const TextAnnotationRGBColor& color, double scale);
    static QImage draw(const TextAnnotationRGBColor& color, double scale);
    std::size_t count() const;
    bool contains(const QString& key) const;

private:
    mutable std::mutex mutex_;
    std::map<QString, QImage> images_;
};

}  // namespace quillar
