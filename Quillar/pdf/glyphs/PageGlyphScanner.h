#pragma once
// Reads a page's content stream, and every form XObject it draws, into positioned glyphs, short rules and picture
// rectangles. One scanner serves one document analysis: the fonts it meets stay with it, so a glyph's font index
// means the same font on every page. Never fails; output is cut at fixed limits and `truncated` is the only trace.
#include "Platform/geometry/Affine.h"
#include "Platform/pdfcontent/PDFContentObject.h"
#include "Platform/pdfcontent/PDFContentStream.h"
#include "Quillar/pdf/glyphs/PageGlyphInventory.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quillar {

// True when the text holds a scalar that is not white space and none of U+00AD, U+200B…U+200D, U+2060, U+FEFF.
bool containsVisibleCharacter(std::string_view utf8);
// Whether a font name says the font is monospaced.
bool isFixedPitchFontName(std::string_view name);

class PageGlyphScanner : private platform::PDFContentOperatorHandler {
public:
    struct Font {
        int index = 0;
        int bytesPerCode = 1;
        std::vector<double> simpleWidths;              // 256 entries for a simple font with /Widths, else empty
        std::unordered_map<int, double> cidWidths;     // composite fonts
        double defaultWidth = 0;
        std::unordered_set<int> blankCodes;
        bool widthsAreGuessed = false;

        double width(int code) const;
        bool hasUniformWidths() const;
    };

    struct GraphicsState {
        Affine ctm;
        Rect clip = Rect::infinite();
        const Font* font = nullptr;
        double fontSize = 0;
        double characterSpacing = 0;
        double wordSpacing = 0;
        double horizontalScale = 1;
        double leading = 0;
        double rise = 0;
        int renderMode = 0;
        double lineWidth = 1;
    };

    struct PathShape {
        int moves = 0;
        int lines = 0;
        int rectangles = 0;
        int others = 0;
    };

    enum class ActualText : std::uint8_t { nothing, text };

    // Output limits per page.
    static constexpr std::size_t glyphLimit = 60000;
    static constexpr std::size_t ruleLimit = 4000;
    static constexpr std::size_t pictureLimit = 2000;
    static constexpr std::size_t streamLimit = 64;  // the page's stream and 63 nested forms
    // Guards against hostile content: saved-state and marked-content depth (deeper pushes are only counted),
    // form XObjects drawn and operators read per page (reaching either ends the page, marked as truncated).
    static constexpr std::size_t stackLimit = 1024;
    static constexpr std::size_t formDrawLimit = 20000;
    static constexpr std::size_t operatorLimit = 10'000'000;
    // Caps on font data: CIDs assigned by one /W array, bytes of one ToUnicode CMap.
    static constexpr std::size_t cidWidthLimit = 1 << 20;
    static constexpr std::size_t toUnicodeByteLimit = 16 << 20;

    PageGlyphScanner();
    ~PageGlyphScanner() override;

    PageGlyphInventory scanPage(const platform::PDFContentPage& page);

    // Font reading, public so that its rules can be checked one by one.
    static std::unordered_set<int> scanToUnicodeBlanks(std::string_view cmap);
    static std::unordered_map<int, double> cidWidths(const platform::PDFContentObject& array);
    static bool spaceCodeIsBlank(const platform::PDFContentObject& font, std::string_view name);
    static std::unordered_set<int> cidBlankCodes(const std::optional<std::string>& encoding,
                                                 const std::optional<platform::PDFContentObject>& descendant);

private:
    bool handleOperator(std::string_view name, platform::PDFContentOperandStack& operands) override;

    void resetPage(const platform::PDFContentPage& page);
    void saveState();
    void restoreState();
    void addPoint(double x, double y);
    void setFont(platform::PDFContentOperandStack& operands);
    void moveLine(double tx, double ty);
    void showString(std::string_view bytes);
    void showArray(const platform::PDFContentOperand& array);
    void paintPath(bool stroke, bool fill);
    void drawXObject(std::string_view name);
    void drawForm(const platform::PDFContentObject& form);
    void recordPicture();
    void beginMarkedContent(platform::PDFContentOperandStack& operands);
    void endMarkedContent();
    Affine popMatrix(platform::PDFContentOperandStack& operands);

    const Font* loadFont(std::string_view name);
    const Font* registerFont(const platform::PDFContentObject& dictionary);

    GraphicsState state_;
    std::vector<GraphicsState> saved_;
    std::size_t savesBeyondLimit_ = 0;
    Affine textMatrix_;
    Affine lineMatrix_;
    Rect pathBounds_ = Rect::null();
    bool clipPending_ = false;
    PathShape pathShape_;
    std::vector<std::optional<ActualText>> markedContent_;
    std::size_t markedContentBeyondLimit_ = 0;
    std::vector<const platform::PDFContentStream*> streams_;
    std::vector<platform::PDFContentObject> resources_;
    std::vector<platform::PDFContentObject> openForms_;
    bool scanning_ = false;

    std::vector<std::unique_ptr<Font>> fontRecords_;
    std::map<std::pair<int, int>, const Font*> fontsByObject_;
    std::vector<std::pair<platform::PDFContentObject, const Font*>> fontsByDirectDictionary_;
    std::vector<std::string> fontNames_;
    std::vector<PageGlyphInventory::FontExtent> fontExtents_;
    std::vector<bool> fixedPitch_;

    std::vector<PageGlyph> glyphs_;
    bool truncated_ = false;
    std::vector<Rect> rules_;
    std::vector<Rect> pictures_;
    std::size_t formsDrawn_ = 0;
    std::size_t operatorsRead_ = 0;
    bool stopped_ = false;
};

}  // namespace quillar
