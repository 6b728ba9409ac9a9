#include "Platform/vision/TextRecognizer.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace quillar::platform {

namespace {

// Strips the line break and blanks tesseract leaves around a line.
std::string trimmed(const char* text) {
    std::string line = text ? text : "";
    auto isBlank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f'; };
    while (!line.empty() && isBlank(line.back())) line.pop_back();
    std::size_t start = 0;
    while (start < line.size() && isBlank(line[start])) ++start;
    return line.substr(start);
}

// tesseract asks OpenMP for a team of threads at every step; on a busy machine (several recognitions at once, or
// other work) the idle members spin and a page takes many times longer. While a call runs, its thread asks for one
// thread and lets the runtime shrink any team that tesseract sizes itself to what the machine has free; the thread's
// own settings come back afterwards.
class OneThreadTeams {
public:
    OneThreadTeams() : threads_(omp_get_max_threads()), dynamic_(omp_get_dynamic()) {
        omp_set_num_threads(1);
        omp_set_dynamic(1);
    }
    ~OneThreadTeams() {
        omp_set_num_threads(threads_);
        omp_set_dynamic(dynamic_);
    }
    OneThreadTeams(const OneThreadTeams&) = delete;
    OneThreadTeams& operator=(const OneThreadTeams&) = delete;

private:
    int threads_;
    int dynamic_;
};

int dotsPerInch(double pixelsPerPoint) {
    double dpi = 72 * pixelsPerPoint;
    // tesseract accepts 70 to 2400; outside that it guesses for itself.
    if (!std::isfinite(dpi)) return 0;
    return static_cast<int>(std::lround(std::clamp(dpi, 70.0, 2400.0)));
}

}  // namespace

TextRecognizer::TextRecognizer(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

std::optional<std::vector<std::string>> TextRecognizer::recognizeLines(const Bitmap& image, double pixelsPerPoint) const {
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() < image.bytesPerRow() * image.height) {
        return std::nullopt;
    }
    OneThreadTeams teams;
    auto engine = std::make_unique<tesseract::TessBaseAPI>();
    // The engine's own chatter goes nowhere; failures show in what it answers.
    engine->SetVariable("debug_file", "/dev/null");
    std::string folder = dataFolder_.string();
    if (engine->Init(folder.empty() ? nullptr : folder.c_str(), "eng", tesseract::OEM_DEFAULT) != 0) return std::nullopt;
    engine->SetPageSegMode(tesseract::PSM_AUTO);
    engine->SetImage(image.pixels.data(), image.width, image.height, static_cast<int>(image.bytesPerPixel()),
                     static_cast<int>(image.bytesPerRow()));
    if (int dpi = dotsPerInch(pixelsPerPoint)) engine->SetSourceResolution(dpi);

    std::vector<std::string> lines;
    if (engine->Recognize(nullptr) != 0) {
        engine->End();
        return lines;
    }
    std::unique_ptr<tesseract::ResultIterator> iterator(engine->GetIterator());
    if (iterator) {
        do {
            std::unique_ptr<char[]> text(iterator->GetUTF8Text(tesseract::RIL_TEXTLINE));
            std::string line = trimmed(text.get());
            if (!line.empty()) lines.push_back(std::move(line));
        } while (iterator->Next(tesseract::RIL_TEXTLINE));
    }
    engine->End();
    return lines;
}

}  // namespace quillar::platform
