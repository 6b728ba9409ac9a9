#pragma once
// A PDF of blank Letter pages carrying file annotations of the annotated-PDF export's kind (Highlight marks with a
// name and an author), for tests of finding and hiding such marks.
#include <map>
#include <string>
#include <vector>

#include "tests/support/TestPDFWriter.h"

namespace quillar::test {

struct OwnMarkSpec {
    int pageIndex = 0;
    std::string name;               // /NM
    std::string author = "Quillar";  // /T
    bool hiddenByFile = false;      // /F with the Hidden bit
    std::string subtype = "Highlight";
};

inline std::string ownMarksPDF(int pageCount, const std::vector<OwnMarkSpec>& marks) {
    TestPDFWriter writer;
    std::map<int, std::string> annots;
    double y = 700;
    for (const auto& mark : marks) {
        const std::string top = std::to_string(int(y) + 12), bottom = std::to_string(int(y));
        annots[mark.pageIndex] += TestPDFWriter::ref(writer.add(
            "<< /Type /Annot /Subtype /" + mark.subtype + " /Rect [100 " + bottom + " 200 " + top +
            "] /QuadPoints [100 " + top + " 200 " + top + " 100 " + bottom + " 200 " + bottom +
            "] /C [1 0.9 0] /NM (" + mark.name + ") /T (" + mark.author + ") /F " +
            (mark.hiddenByFile ? "6" : "4") + " >>")) + " ";
        y -= 20;
    }
    for (int page = 0; page < pageCount; ++page) {
        TestPDFWriter::Page spec;
        if (annots.contains(page)) spec.extraEntries = "/Annots [" + annots[page] + "]";
        writer.addPage(spec);
    }
    return writer.bytes();
}

}  // namespace quillar::test
