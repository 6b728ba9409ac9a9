#include "tests/support/TexStylePage.h"

#include <array>
#include <cstdio>
#include <sstream>

namespace quillar::test {

namespace {

// The OT1 encoding of the text fonts, by glyph name from code 0.
const char* const ot1Names[128] = {
    "Gamma", "Delta", "Theta", "Lambda", "Xi", "Pi", "Sigma", "Upsilon", "Phi", "Psi", "Omega", "ff", "fi", "fl", "ffi",
    "ffl", "dotlessi", "dotlessj", "grave", "acute", "caron", "breve", "macron", "ring", "cedilla", "germandbls", "ae",
    "oe", "oslash", "AE", "OE", "Oslash", "suppress", "exclam", "quotedblright", "numbersign", "dollar", "percent",
    "ampersand", "quoteright", "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash",
    "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "colon", "semicolon", "exclamdown",
    "equal", "questiondown", "question", "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N",
    "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "bracketleft", "quotedblleft", "bracketright",
    "circumflex", "dotaccent", "quoteleft", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "endash", "emdash", "hungarumlaut", "tilde", "dieresis"};

// CMR10's widths in thousandths of the size for the codes the tests use; 500 elsewhere.
double cmr10Width(int code) {
    static const std::array<int, 26> lower{500, 556, 444, 556, 444, 306, 500, 556, 278, 306, 528, 278, 833,
                                           556, 500, 556, 528, 392, 394, 389, 556, 528, 722, 528, 528, 444};
    static const std::array<int, 26> upper{750, 708, 722, 764, 681, 653, 785, 750, 361, 514, 778, 625, 917,
                                           750, 778, 681, 778, 736, 556, 722, 750, 750, 1028, 750, 750, 611};
    if (code >= 'a' && code <= 'z') return lower[std::size_t(code - 'a')];
    if (code >= 'A' && code <= 'Z') return upper[std::size_t(code - 'A')];
    if (code == '.' || code == ',' || code == ':' || code == ';' || code == 16) return 278;
    if (code == '(' || code == ')') return 389;
    if (code == '-') return 333;
    if (code == '=') return 778;
    return 500;
}

double widthOf(TexStylePage::Font font, int code) {
    switch (font) {
        case TexStylePage::cmr10: return cmr10Width(code);
        case TexStylePage::cmbx12: return cmr10Width(code) * 1.1;
        case TexStylePage::cmmi10: return cmr10Width(code) * 1.05;
        case TexStylePage::cmsy10: return 778;
    }
    return 500;
}

// TeX's interword glue of the fonts, in thousandths of the size.
constexpr double interwordSpace = 333;

std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

std::string escaped(char c) {
    if (c == '(' || c == ')' || c == '\\') return std::string("\\") + c;
    return std::string(1, c);
}

}  // namespace

TexStylePage::TexStylePage(TestPDFWriter& writer) : writer_(writer) {
    std::string differences = "/Encoding << /Type /Encoding /Differences [0";
    for (const char* glyph : ot1Names) differences += std::string(" /") + glyph;
    differences += "] >>";
    for (Font font : {cmr10, cmbx12, cmmi10, cmsy10}) {
        std::vector<double> widths;
        for (int code = 0; code < 128; ++code) widths.push_back(widthOf(font, code));
        fonts_.push_back(writer_.simpleFont(name(font), 0, widths, font == cmsy10 ? "" : differences));
    }
}

std::string TexStylePage::name(Font font) {
    switch (font) {
        case cmr10: return "CMR10";
        case cmbx12: return "CMBX12";
        case cmmi10: return "CMMI10";
        case cmsy10: return "CMSY10";
    }
    return "CMR10";
}

double TexStylePage::codeWidth(Font font, double size, int code) { return widthOf(font, code) * size / 1000; }

double TexStylePage::width(Font font, double size, std::string_view ascii) {
    double total = 0;
    for (char c : ascii) total += c == ' ' ? interwordSpace : widthOf(font, static_cast<unsigned char>(c));
    return total * size / 1000;
}

TexStylePage& TexStylePage::textArray(Font font, double size, double x, double y, const std::string& array) {
    content_ += "BT /F" + std::to_string(int(font)) + " " + number(size) + " Tf " + number(x) + " " + number(y) +
                " Td " + array + " TJ ET\n";
    return *this;
}

TexStylePage& TexStylePage::text(Font font, double size, double x, double y, std::string_view ascii) {
    // Words are strings of the array, glue between them a negative number (a move to the right).
    std::string array = "[(";
    for (char c : ascii) {
        if (c == ' ') {
            array += ") " + number(-interwordSpace) + " (";
        } else {
            array += escaped(c);
        }
    }
    array += ")]";
    return textArray(font, size, x, y, array);
}

TexStylePage& TexStylePage::code(Font font, double size, double x, double y, int glyphCode) {
    char octal[8];
    std::snprintf(octal, sizeof octal, "\\%03o", glyphCode & 0xFF);
    return textArray(font, size, x, y, std::string("[(") + octal + ")]");
}

TexStylePage& TexStylePage::rule(double x, double y, double width, double height) {
    content_ += number(x) + " " + number(y) + " " + number(width) + " " + number(height) + " re f\n";
    return *this;
}

TexStylePage& TexStylePage::raw(const std::string& content) {
    content_ += content;
    return *this;
}

int TexStylePage::addPage(int rotate, const std::string& mediaBox) {
    std::string resources = "/Font <<";
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        resources += " /F" + std::to_string(i) + " " + TestPDFWriter::ref(fonts_[i]);
    }
    resources += " >>";
    int page = writer_.addPage({.content = content_, .resources = resources, .mediaBox = mediaBox, .rotate = rotate});
    content_.clear();
    return page;
}

}  // namespace quillar::test
