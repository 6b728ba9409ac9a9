#pragma once
// Text recognition of an image (tesseract). Each call starts its own engine, so calls may run on several threads.
#include "Platform/graphics/Bitmap.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillar::platform {

class TextRecognizer {
public:
    // The English model from the system's tesseract data, or from dataFolder when one is given.
    explicit TextRecognizer(std::filesystem::path dataFolder = {});

    // The image's text lines in reading order (UTF-8, without line breaks; blank lines left out), found by automatic
    // page segmentation. pixelsPerPoint tells the engine the image's resolution (72 × pixelsPerPoint dots per
    // inch). None when the engine cannot start (no model) or the image is empty.
    std::optional<std::vector<std::string>> recognizeLines(const Bitmap& image, double pixelsPerPoint) const;

private:
    std::filesystem::path dataFolder_;
};

}  // namespace quillar::platform
