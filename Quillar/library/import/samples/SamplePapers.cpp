#include "Quillar/library/import/samples/SamplePapers.h"

#include <cmath>

#include "Platform/defaults/Defaults.h"
#include "Platform/files/AtomicFile.h"
#include "Platform/graphics/PDFCanvas.h"
#include "Platform/graphics/TextLayout.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/import/samples/DemoPaper.h"
#include "Quillar/library/import/local/PDFFileStore.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

using platform::FontWeight;
using platform::GraphicsContext;
using platform::ParagraphStyle;
using platform::RGBAColor;
using platform::TextAlignment;
using platform::TextLayout;
using platform::TextParagraph;
using platform::TextStyle;

constexpr double pageWidth = 612;
constexpr double pageHeight = 792;
constexpr double textLeft = 72;
constexpr double textWidth = 468;
const RGBAColor black{0, 0, 0, 1};
const RGBAColor darkGrey = RGBAColor::white(1.0 / 3);
const RGBAColor secondaryLabel{0.235, 0.235, 0.263, 0.6};

TextStyle system(double size, FontWeight weight = FontWeight::regular, bool italic = false, RGBAColor color = black) {
    return TextStyle{"sans", size, weight, italic, color};
}

// Text in the text box from y; answers its measured height.
double textBlock(GraphicsContext& g, const std::string& text, TextStyle style, TextAlignment alignment, double lineSpacing,
                 double y, double heightLimit) {
    ParagraphStyle paragraph;
    paragraph.alignment = alignment;
    paragraph.lineSpacing = lineSpacing;
    TextLayout layout({TextParagraph{{{text, std::move(style)}}, paragraph}}, textWidth);
    const double height = std::min(layout.measuredHeight(), heightLimit);
    layout.draw(g, textLeft, y, {}, layout.fit({}, heightLimit));
    return height;
}

double heading(GraphicsContext& g, const std::string& text, double y) {
    textBlock(g, text, system(14, FontWeight::semibold), TextAlignment::left, 0, y, 40);
    return y + 22;
}

double paragraph(GraphicsContext& g, const std::string& text, double y) {
    const double height = textBlock(g, text, system(12), TextAlignment::justified, 3, y, 640);
    return y + std::ceil(height) + 4;
}

double caption(GraphicsContext& g, const std::string& text, double y) {
    textBlock(g, text, system(12, FontWeight::regular, true, darkGrey), TextAlignment::left, 0, y, 40);
    return y + 20;
}

void welcomePageOne(GraphicsContext& g) {
    double y = 64;
    y += textBlock(g, "QUILLAR  ·  WELCOME", system(11, FontWeight::semibold, false, darkGrey), TextAlignment::center, 2, y, 80);
    y += 10;
    y += textBlock(g, "Annotating research PDFs on iPad", system(20, FontWeight::bold), TextAlignment::center, 2,
                   y, 80);
    y += 8;
    y += textBlock(g, "Quillar for Zozudu — a short guide to the app", system(13, FontWeight::regular, true, darkGrey),
                   TextAlignment::center, 2, y, 80);
    y += 22;
    y = heading(g, "Abstract", y);
    y = paragraph(g,
                  "Quillar is a reader for academic PDFs that syncs with your Zozudu library. This paper comes with the "
                  "app so that you can try the reader, split view, highlights, underlines, sticky notes and pencil ink "
                  "without signing in. When you do sign in, it happens on Zozudu's own website: the app never asks for "
                  "your e-mail address or password.",
                  y);
    y += 14;
    y = heading(g, "1.  Introduction", y);
    paragraph(g,
              "Once you are signed in, Quillar lists the papers of your Zozudu library, downloads their PDFs when you "
              "open them and sends the highlights, underlines and notes you make back to Zozudu, so that they appear "
              "wherever you read your library.",
              y);
}

void welcomePageTwo(GraphicsContext& g) {
    double y = 64;
    y = heading(g, "2.  Reading", y);
    y = paragraph(g,
                  "Pinch to zoom. Split view keeps one PDF in two panes with independent page positions, so the body can "
                  "stay on one side while figures or references are open on the other. Find searches the whole "
                  "document. The soft-dark mode tints the page for reading at night without flattening the figures. "
                  "Select one of these sentences to try a highlight.",
                  y);
    y += 14;
    y = heading(g, "3.  Annotation", y);
    y = paragraph(g,
                  "Highlights, underlines and sticky notes sync to Zozudu when you are signed in. Pencil ink stays on "
                  "this device (and in the iCloud backup when that is on) and is not sent to Zozudu. Everything inside "
                  "this paper can be highlighted, drawn on and opened in reading mode without an account.",
                  y);
    y += 18;
    y = caption(g, "Figure 1.  Demonstration figure caption.", y);
    paragraph(g,
              "Captions are a typical place to annotate. This paper has no bitmap figure; the caption is here so that "
              "you can highlight the text near it and see how captions behave in reading mode.",
              y);
}

void welcomePageThree(GraphicsContext& g) {
    double y = heading(g, "References", 64);
    paragraph(g,
              "[1]  The in-app guide: Help in the reader, and Settings › FAQ.\n"
              "[2]  Quillar user guide. https://quillar.app/guide\n"
              "[3]  Zozudu. https://www.zozudu.org",
              y);
}

bool isPDFData(const std::optional<std::string>& bytes) { return bytes && bytes->size() >= 5 && bytes->compare(0, 5, "%PDF-") == 0; }

}  // namespace

std::string SamplePapers::welcomeRevisionKey() {
    return "quillar.sampleWelcome.textRevision." + AccountDataRoot::activeAccountID().value_or("");
}

std::optional<RemoteDocument> SamplePapers::installWelcomeSample(platform::Defaults& defaults) {
    const fs::path root = AccountDataRoot::activeRoot();
    const fs::path pdf = root / "files" / (std::string(welcomeFileID) + ".pdf");
    std::error_code error;
    if (fs::exists(pdf, error) && defaults.integerForKey(welcomeRevisionKey()) >= welcomeTextRevision)
        return welcomeSampleEntry();

    const auto bytes = welcomeSamplePDF();
    if (!isPDFData(bytes)) return std::nullopt;
    PDFFileStore::filesFolder();
    PDFFileStore::metaFolder();
    try {
        platform::writeFileAtomically(pdf, *bytes);
        PDFFileStore::Meta meta;
        meta.fileId = welcomeFileID;
        meta.documentId = welcomeDocumentID;
        meta.size = std::int64_t(bytes->size());
        meta.contentSha1 = sha1HexString(*bytes);
        meta.downloadedAt = Clock::shared().now();
        PDFFileStore::writeMeta(meta);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    defaults.setInteger(welcomeRevisionKey(), welcomeTextRevision);
    return welcomeSampleEntry();
}

RemoteDocument SamplePapers::welcomeSampleEntry() {
    RemoteDocument document;
    document.id = welcomeDocumentID;
    document.title = L10nCatalog::localizedText("library.sample.title");
    document.authors = {L10nCatalog::localizedText("library.sample.author")};
    document.year = 2026;
    document.fileID = welcomeFileID;
    if (const auto meta = PDFFileStore::storedMeta(welcomeFileID)) document.fileSize = meta->size;
    document.created = TimePoint(std::chrono::seconds(1776528000));
    document.modified = document.created;
    document.tags = {"welcome"};
    return document;
}

std::optional<std::string> SamplePapers::welcomeSamplePDF() {
    platform::PDFCanvas canvas(pageWidth, pageHeight, L10nCatalog::localizedText("library.sample.title"),
                               DemoPaper::author);
    for (auto page : {welcomePageOne, welcomePageTwo, welcomePageThree}) {
        canvas.beginPage();
        page(canvas.context());
    }
    std::string bytes = canvas.finish();
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

std::optional<std::string> SamplePapers::renderLetterPDF(int pageCount) {
    if (pageCount < 1) return std::nullopt;
    platform::PDFCanvas canvas(pageWidth, pageHeight, "Quillar Dual-Pane", DemoPaper::author);
    const std::string body =
        "Left / Right panes share one PDFDocument but keep independent page positions.\n\n"
        "Use this document to try split reading of papers:\nkeep the body on one side and figures or references on the other.\n\n"
        "A figure reference (Fig. 1), a citation mark [3] and an author–year citation (Author, 2024)\n"
        "are placeholders for a later pop-up feature.\n\n"
        "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt\n"
        "ut labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation.";
    for (int i = 1; i <= pageCount; ++i) {
        canvas.beginPage();
        GraphicsContext& g = canvas.context();
        const std::string title = "Quillar Dual-Pane — Page " + std::to_string(i) + "/" + std::to_string(pageCount);
        TextLayout({TextParagraph{{{title, system(22, FontWeight::bold)}}, {}}}, textWidth).draw(g, 72, 72);
        TextLayout layout({TextParagraph{{{body, system(14, FontWeight::regular, false, secondaryLabel)}}, {}}}, textWidth);
        layout.draw(g, 72, 120, {}, layout.fit({}, 600));
    }
    std::string bytes = canvas.finish();
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

bool isSampleFileId(const std::optional<std::string>& fileId) {
    if (!fileId || fileId->empty()) return false;
    if (*fileId == SamplePapers::welcomeFileID || *fileId == SamplePapers::generatedFileID) return true;
    if (*fileId == DemoPaper::mainSample().fileID) return true;
    for (const auto& companion : DemoPaper::companions())
        if (companion.fileID == *fileId) return true;
    return false;
}

}  // namespace quillar
