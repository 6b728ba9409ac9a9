#include "Quillar/export/ExportService.h"

#include <memory>
#include <mutex>

namespace quillar {

namespace {

// The product name as the export writes its title entries: its ASCII bytes as upper-case hexadecimal digits.
std::string hexadecimalPDFString(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out = "<";
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 0x0F];
    }
    return out + ">";
}

struct Installed {
    std::mutex mutex;
    std::shared_ptr<const ExportService::SupersededMarks> function;
};

Installed& installed() {
    static Installed* state = new Installed();  // used until the process ends
    return *state;
}

}  // namespace

bool ExportService::hasExportMarker(std::string_view pdfBytes) {
    static const std::string titleMarker = "/T " + hexadecimalPDFString("Quillar");
    if (pdfBytes.find(titleMarker) != std::string_view::npos) return true;
    return pdfBytes.find("(Quillar)") != std::string_view::npos;
}

std::optional<std::set<std::string>> ExportService::supersededEmbeddedMarks(
    std::string_view pdfBytes, const std::vector<TextAnnotation>& annotations, const InkedPages& inkedPages) {
    std::shared_ptr<const SupersededMarks> function;
    {
        std::lock_guard lock(installed().mutex);
        function = installed().function;
    }
    if (!function) return std::nullopt;
    try {
        return (*function)(pdfBytes, annotations, inkedPages);
    } catch (...) {
        return std::nullopt;
    }
}

void ExportService::setSupersededEmbeddedMarks(SupersededMarks function) {
    std::lock_guard lock(installed().mutex);
    installed().function = function ? std::make_shared<const SupersededMarks>(std::move(function)) : nullptr;
}

}  // namespace quillar
