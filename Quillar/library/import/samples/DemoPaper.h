#pragma once
// The demo papers the program draws itself: four short articles kept as structured text and laid out as
// journal-style PDFs (US Letter, two columns, serif type) with a real text layer, so that the reader, structure
// recovery, search and annotation work on them as on a downloaded paper.
#include <optional>
#include <string>
#include <vector>

namespace quillar {

struct DemoPaper {
    struct Piece {
        enum class Kind { heading, paragraph, reference };
        Kind kind;
        std::string text;
    };
    enum class PageTop { figure, table };

    struct Document {
        std::string fileID;
        std::string title;
        std::string abstract;
        std::string keywords;  // one line, " · " between keywords
        std::vector<Piece> pieces;
        std::vector<PageTop> pageTops;  // element k stands at the top of page k + 2
        std::string tableCaption;
        std::vector<std::vector<std::string>> tableRows;  // the header first, at most three cells a row
    };

    static constexpr double pageWidth = 612;
    static constexpr double pageHeight = 792;
    static constexpr int maximumPages = 8;
    static constexpr const char* author = "The Quillar team";
    // The web page of the sample, shown in every title block.
    static constexpr const char* sampleWebPage = "https://quillar.app/sample";

    // The PDF of a document; empty when it could not be drawn.
    static std::string render(const Document& document);
    // The document with that file id: the main sample, then the companions.
    static std::optional<Document> document(const std::string& fileID);
    static const Document& mainSample();
    // Themes, citations, search.
    static const std::vector<Document>& companions();
};

}  // namespace quillar
