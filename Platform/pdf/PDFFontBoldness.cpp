#include "Platform/pdf/PDFFontBoldness.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdint>
#include <optional>
#include <set>

namespace quillar::platform {

namespace {

// Bounds on what one page may make us read.
constexpr std::size_t kMaximumFontProgramBytes = 64u << 20;
constexpr std::size_t kMaximumResourceEntries = 10000;
constexpr int kMaximumFormDepth = 8;
constexpr std::int64_t kForceBoldFlag = 1 << 18;

class FreeTypeLibrary {
public:
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    ~FreeTypeLibrary() {
        if (library_) FT_Done_FreeType(library_);
    }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;

    // The bold style flag of a font program; none when FreeType cannot read it.
    std::optional<bool> isBold(const std::string& program) const {
        if (!library_ || program.empty()) return std::nullopt;
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(program.data()),
                               static_cast<FT_Long>(program.size()), 0, &face) != 0) {
            return std::nullopt;
        }
        bool bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
        FT_Done_Face(face);
        return bold;
    }

private:
    FT_Library library_ = nullptr;
};

PDFContentObject fontDescriptor(const PDFContentObject& font) {
    if (auto descriptor = font.dictionary("FontDescriptor")) return *descriptor;
    // A composite font keeps its descriptor in its one descendant.
    if (auto descendants = font.array("DescendantFonts"); descendants && descendants->count() > 0) {
        if (auto descriptor = descendants->at(0).dictionary("FontDescriptor")) return *descriptor;
    }
    return {};
}

bool descriptorSaysBold(const PDFContentObject& descriptor) {
    if (auto weight = descriptor.number("FontWeight"); weight && *weight >= 600) return true;
    auto flags = descriptor.number("Flags");
    if (!flags || !std::isfinite(*flags) || *flags < 0 || *flags >= 4294967296.0) return false;
    return (static_cast<std::int64_t>(*flags) & kForceBoldFlag) != 0;
}

class FontWalker {
public:
    explicit FontWalker(PDFDocumentState& state) : state_(state) {}

    void walkResources(const PDFContentObject& resources, int depth) {
        if (auto fonts = resources.dictionary("Font")) {
            for (const auto& key : fonts->keys()) {
                if (++entries_ > kMaximumResourceEntries) return;
                PDFContentObject font = fonts->value(key);
                if (font.isDictionary()) addFont(font);
            }
        }
        if (depth >= kMaximumFormDepth) return;
        auto xobjects = resources.dictionary("XObject");
        if (!xobjects) return;
        for (const auto& key : xobjects->keys()) {
            if (++entries_ > kMaximumResourceEntries) return;
            PDFContentObject form = xobjects->value(key);
            if (!form.isStream() || form.name("Subtype") != "Form" || !firstVisit(form)) continue;
            if (auto formResources = form.dictionary("Resources")) walkResources(*formResources, depth + 1);
        }
    }

    std::unordered_map<std::string, bool> take() { return std::move(boldByName_); }

private:
    bool firstVisit(const PDFContentObject& form) {
        PDFObjectID id = form.identity();
        return id.number == 0 || visitedForms_.insert({id.number, id.generation}).second;
    }

    void addFont(const PDFContentObject& font) {
        auto baseFont = font.name("BaseFont");
        if (!baseFont) return;
        bool& bold = boldByName_[std::string(fontNameWithoutSubsetTag(*baseFont))];
        bold = bold || isBold(font);
    }

    bool isBold(const PDFContentObject& font) {
        PDFObjectID id = font.identity();
        std::pair<int, int> key{id.number, id.generation};
        if (id.number != 0) {
            if (auto known = state_.boldFonts.find(key); known != state_.boldFonts.end()) return known->second;
        }
        bool bold = workOutBold(font);
        if (id.number != 0) state_.boldFonts[key] = bold;
        return bold;
    }

    bool workOutBold(const PDFContentObject& font) {
        PDFContentObject descriptor = fontDescriptor(font);
        for (const char* key : {"FontFile", "FontFile2", "FontFile3"}) {
            auto program = descriptor.stream(key);
            if (!program) continue;
            if (!freeType_) freeType_.emplace();
            if (auto data = program->streamData(kMaximumFontProgramBytes)) {
                if (auto bold = freeType_->isBold(*data)) return *bold;
            }
            break;
        }
        return descriptorSaysBold(descriptor);
    }

    PDFDocumentState& state_;
    std::optional<FreeTypeLibrary> freeType_;
    std::unordered_map<std::string, bool> boldByName_;
    std::set<std::pair<int, int>> visitedForms_;
    std::size_t entries_ = 0;
};

}  // namespace

std::string_view fontNameWithoutSubsetTag(std::string_view baseFont) {
    std::size_t i = 0;
    while (i < baseFont.size() && baseFont[i] >= 'A' && baseFont[i] <= 'Z') ++i;
    if (i > 0 && i < baseFont.size() && baseFont[i] == '+') return baseFont.substr(i + 1);
    return baseFont;
}

std::unordered_map<std::string, bool> pageFontBoldness(PDFDocumentState& state, std::size_t pageIndex) {
    try {
        const auto& content = state.contentDocument();
        if (pageIndex >= content.pageCount()) return {};
        FontWalker walker(state);
        walker.walkResources(content.page(pageIndex).resources(), 0);
        return walker.take();
    } catch (const std::exception&) {
        // The content parser cannot read the file: no font is known to be bold.
        return {};
    }
}

}  // namespace quillar::platform
