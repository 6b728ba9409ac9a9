#pragma once
// Pages set the way TeX sets them, for estimator tests: Type 1 fonts CMR10 (body), CMBX12, CMMI10 and CMSY10 with
// Computer Modern widths, text fonts encoded with the OT1 glyph names, CMSY10 with no encoding (as TeX leaves it),
// words placed with TJ arrays whose numbers are TeX's interword glue and kerns, and rules drawn as filled boxes.
//
//   TexStylePage tex(writer);
//   tex.text(TexStylePage::cmr10, 10, 72, 700, "Results of the run").rule(100, 690, 3, 0.4);
//   int page = tex.addPage();
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/TestPDFWriter.h"

namespace quillar::test {

class TexStylePage {
public:
    enum Font { cmr10, cmbx12, cmmi10, cmsy10 };

    explicit TexStylePage(TestPDFWriter& writer);

    // ASCII text at (x, y), its spaces as TeX's interword glue.
    TexStylePage& text(Font font, double size, double x, double y, std::string_view ascii);
    // One TJ array written as given, e.g. "[(caf) 27.8 (\\023) 472.2 (e)]".
    TexStylePage& textArray(Font font, double size, double x, double y, const std::string& array);
    // One character code of a font, in its own text object.
    TexStylePage& code(Font font, double size, double x, double y, int code);
    // A filled rule (x, y, width, height).
    TexStylePage& rule(double x, double y, double width, double height);
    // Raw content, as written.
    TexStylePage& raw(const std::string& content);

    // The width of ASCII text (spaces as glue) or of one code, in points.
    static double width(Font font, double size, std::string_view ascii);
    static double codeWidth(Font font, double size, int code);
    // The PDF name of a font ("CMR10"…).
    static std::string name(Font font);

    // Adds the page drawn so far (a US letter page unless a media box is given) and starts a new one.
    int addPage(int rotate = 0, const std::string& mediaBox = "0 0 612 792");

private:
    TestPDFWriter& writer_;
    std::vector<int> fonts_;
    std::string content_;
};

}  // namespace quillar::test
