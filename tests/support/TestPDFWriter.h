#pragma once
// Writes small PDF files for tests from hand-written content streams and font dictionaries. Objects are PDF source
// text; ref(n) refers to object n. Pages are added in order; bytes() gives the whole file with its cross-reference table.
#include <filesystem>
#include <string>
#include <vector>

namespace quillar::test {

class TestPDFWriter {
public:
    TestPDFWriter();

    static std::string ref(int object);
    // The number the next object will get (for objects that refer to themselves).
    int nextObject() const { return static_cast<int>(objects_.size()) + 1; }

    // An object from its source text (a dictionary, array, number…); returns its number.
    int add(const std::string& body);
    // A stream; /Length is added to the dictionary entries given.
    int addStream(const std::string& dictionaryEntries, const std::string& data);

    // A standard-14 (or any named) Type1 font; with no widths the font has no /Widths. extraEntries go into the font
    // dictionary as written (e.g. "/Encoding << /Differences [32 /bullet] >>").
    int simpleFont(const std::string& baseFont, int firstChar = 0, const std::vector<double>& widths = {},
                   const std::string& extraEntries = "");
    // A Type3 font whose glyphs draw nothing, with the codes firstChar… named /g<code>.
    int type3Font(const std::string& fontMatrix, const std::string& fontBBox, int firstChar,
                  const std::vector<double>& widths);
    // A Type0 font over one CIDFontType2 descendant; wArray is the /W array's inside, toUnicode a CMap body (or
    // empty for none), encoding a name (without slash) unless it starts with a digit (an object number).
    int compositeFont(const std::string& baseFont, const std::string& wArray, const std::string& toUnicode = "",
                      const std::string& encoding = "Identity-H", const std::string& descendantExtra = "");
    // A ToUnicode CMap stream from bfchar and bfrange section bodies.
    int toUnicodeCMap(const std::string& sections);
    // A form XObject.
    int form(const std::string& content, const std::string& resources = "", const std::string& bbox = "0 0 1000 1000",
             const std::string& extraEntries = "");
    // A 1×1 grey image XObject.
    int image();
    // A TrueType font with its program embedded (FontFile2), WinAnsi-encoded, every code from 32 to 126 600 units
    // wide.
    int embeddedTrueTypeFont(const std::string& baseFont, const std::string& program);

    // Entries added to the document catalog as written (e.g. "/Outlines 5 0 R",
    // "/PageLabels << /Nums [0 << /S /r >>] >>").
    void setCatalogEntries(const std::string& entries) { catalogEntries_ = entries; }

    struct Page {
        std::string content = "";
        std::string contentEntries = "";        // of the content stream's dictionary, e.g. a /Filter for encoded content
        std::string resources = "";             // inside of the /Resources dictionary
        std::string mediaBox = "0 0 612 792";
        std::string cropBox = "";               // none when empty
        int rotate = 0;
        std::string extraEntries = "";
        bool inheritsResources = false;         // no /Resources of its own: the page tree node's apply
    };
    // The inside of the /Resources dictionary of the page tree node, which pages may inherit.
    void setTreeResources(const std::string& resources) { treeResources_ = resources; }
    int addPage(const Page& page);

    std::string bytes() const;
    void write(const std::filesystem::path& path) const;

private:
    std::vector<std::string> objects_;  // object n is objects_[n - 1]
    std::vector<int> pages_;
    int pagesObject_;
    std::string catalogEntries_;
    std::string treeResources_;
};

}  // namespace quillar::test
