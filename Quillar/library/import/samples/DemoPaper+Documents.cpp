// The texts of the four demo papers. They describe the application and cite only works that exist.
#include "Quillar/library/import/samples/DemoPaper.h"

namespace quillar {

namespace {

using Kind = DemoPaper::Piece::Kind;

DemoPaper::Piece heading(std::string text) { return {Kind::heading, std::move(text)}; }
DemoPaper::Piece paragraph(std::string text) { return {Kind::paragraph, std::move(text)}; }
DemoPaper::Piece reference(std::string text) { return {Kind::reference, std::move(text)}; }

const char* closingSentence = "It is a sample shipped with the app, not a research article.";

DemoPaper::Document makeMainSample() {
    DemoPaper::Document d;
    d.fileID = "sample-screenshot-paper";
    d.title = "Reflowable Layout for Scientific PDFs";
    d.abstract =
        "Scientific papers are published as fixed two-column PDFs, which are tiring to read on a tablet: the reader "
        "zooms, pans and loses the line at every column break. Quillar's Reading Mode recovers the structure the "
        "document already has (its headings, paragraphs, captions, figures and tables) and sets it again at the "
        "width of the screen, while every highlight and note stays anchored to the coordinates of the original "
        "page. This article describes what the engine recovers and how annotations survive the change of layout. "
        "It is the app's own sample document and cites only documents that exist.";
    d.keywords = "reading interfaces · document layout · annotation · reference management · tablets";
    d.pieces = {
        heading("1  Introduction"),
        paragraph(
            "Reading a paper on a tablet is mostly a matter of moving it around. A two-column page set for print at "
            "letter size is too small to read whole, so the reader zooms in, reads down one column, pans back up to "
            "the top of the next and finds the line again. Each figure sends the eye elsewhere on the page and each "
            "citation to the end of the paper. The text itself is fine; the layout was made for a sheet of paper "
            "held at arm's length, and the screen is neither."),
        paragraph(
            "A reflowable layout removes the panning. When the text is set again at the width of the screen, one "
            "column becomes one scroll, the type has a comfortable size and a figure stays next to the sentence that "
            "refers to it. Ebooks have worked this way for years; papers have not, because their PDFs record where "
            "each glyph sits on the page, not which glyphs form a paragraph, a heading or a caption, and a reader "
            "must recover that first."),
        paragraph(
            "This document is the sample that ships with Quillar. It is written in the form of a short article so "
            "that everything the reader does with a real paper can be tried on it: highlights, notes, the split view, "
            "the figure panel and Reading Mode. The sections below say what the engine recovers, how annotations "
            "stay on the page and what the recovered text is used for."),
        heading("2  What the engine recovers"),
        paragraph(
            "A born-digital PDF carries a text layer: every glyph with its font, size and position on the page [3]. "
            "The engine groups glyphs into lines, lines into blocks and blocks into the reading order of the columns. "
            "It then classifies each block: body text, a heading by its size, weight and number, a caption by its "
            "label, a running head or a page number by its place at the edge of the page, a reference by the list it "
            "belongs to. Figures and tables are found from their captions and the empty or ruled space around them."),
        paragraph(
            "Some of the decisions are small but visible. A word broken by a hyphen at the end of a line is joined "
            "again, unless the hyphen belongs to the word. Ligatures are expanded, so that a search for the word "
            "finds it. Superscript citation marks stay attached to the sentence they follow. Footnotes are taken out "
            "of the running text and kept with their mark. Running heads and page numbers are left out entirely, "
            "because in a reflowed column they would interrupt every page."),
        paragraph(
            "The hardest paragraphs are the ones that cross a boundary. A paragraph that starts at the bottom of the "
            "left column continues at the top of the right one, or on the next page after a full-width figure, and "
            "the engine has to decide that the two pieces are one paragraph and not two. It looks at the indentation "
            "of the first line, the punctuation at the end of the last line, the font and the width of the column. "
            "When the evidence is weak it keeps the pieces apart, because a wrong join hides a break the author made, "
            "while a missed join only shows an extra space."),
        paragraph(
            "Scanned papers are different. They have no text layer of their own, so the engine first recognises the "
            "text of each page and then treats the result like a born-digital layer, with less certainty about "
            "fonts. Tables in scans are kept as images, and formulas are shown as pictures of the page."),
        heading("3  Annotations stay on the page"),
        paragraph(
            "A highlight in Quillar is one object with two addresses. On the page it is a set of rectangles in the "
            "coordinates of the PDF, which is what other PDF readers and the reference manager understand. In the "
            "recovered text it is a range of characters with the quoted words, which is what Reading Mode draws. "
            "The two are made together, whichever view the highlight was drawn in."),
        paragraph(
            "The two addresses are kept consistent. When the structure of a paper is recovered again, for instance "
            "after an update of the engine, the text range is found again from the quoted words and the rectangles, "
            "so a highlight never moves to another sentence. Notes attached to a highlight move with it, and a note "
            "without a highlight keeps its point on the page."),
        paragraph(
            "Anchoring to both addresses also makes sync possible. Highlights, underlines and notes go to the "
            "reference manager as page annotations [5], where any PDF reader shows them, and come back from it with "
            "their text range found again. Pencil ink stays on the device, as the guide explains [6]."),
        heading("4  The page beside the text"),
        paragraph(
            "Reflow is not a replacement for the page. Equations, dense tables, diagrams with labels and the layout "
            "of a title page carry meaning in their position, and a reader who checks a number or a proof wants the "
            "original in front of them. Readers also remember where something was on the page, which a single "
            "scroll of text does not give them [1, 8]."),
        paragraph(
            "So Reading Mode keeps the source page one glance away. The reader can split the screen and show the PDF "
            "beside the reflowed text; both sides follow each other, so the page shows where the paragraph being read "
            "comes from. A tap on a paragraph in either view scrolls the other one to it, and a highlight drawn on "
            "one side appears on the other at once."),
        paragraph(
            "Figures and tables take the same route. A figure is shown in the text where it is first cited, and a "
            "tap opens it in the figure panel beside the text, where it stays while the reader goes on. Tables are "
            "set again as cells where the engine is confident, and can be copied to a spreadsheet. When it is not "
            "confident, the table is shown as a picture of the page region [9]."),
        paragraph(
            "The split also holds a second paper. A reader comparing two methods, or checking a claim against the "
            "work it cites, can open the cited paper in the other pane. Each pane keeps its own position, its own "
            "Reading Mode and its own annotations, and the pair is remembered for the next time [7]."),
        heading("5  The text, once recovered, is a foundation"),
        paragraph(
            "Structure recovery began as a layout feature, but the recovered text turned out to be useful for much "
            "more. Search runs over paragraphs rather than over lines broken at the edge of a column. The reference "
            "list is parsed into entries [4], so a citation mark in the text opens a card with the cited work, and "
            "the reader can look it up in the library. Headings become an outline, captions a list of figures and "
            "tables, and a search across the whole library finds passages in every paper that has been opened once "
            "[2]."),
        paragraph(
            "The newest addition is translation. Because the text is known paragraph by paragraph, each paragraph can "
            "be translated as a whole and shown under the original, in the reader's language, while the figures, "
            "tables and formulas stay as they are. Translations are kept with the paper and can be read offline."),
        heading("6  What this sample is for"),
        paragraph(
            "Screenshots and store listings need a document, and so does anyone trying the reader before their own "
            "library has arrived. A real paper would do, but its text belongs to its authors and its publisher, and "
            "showing it in a product is not ours to decide. A made-up paper with invented results would be worse: it "
            "would look like research and could be cited as research. Neither is a good way to show a reader for "
            "research papers."),
        paragraph(
            "So the app ships this instead: an article about the app itself, set like a paper, with a real structure "
            "and references to real, existing work. It is generated on the device the first time it is opened. It "
            "can be highlighted, annotated, reflowed, translated and searched like any other paper, and deleting it "
            "does no harm: the app draws it again when it is needed."),
        heading("Colophon"),
        paragraph(
            "This PDF was drawn by Quillar on this device: US Letter pages, two columns of serif type at 9.3 points "
            "on 12.3, headings in bold and references in a smaller size. Nothing was downloaded, and the text layer "
            "is the one the app wrote."),
        heading("References"),
        reference("[1]  O’Hara, K., Sellen, A. A comparison of reading paper and on-line documents. Proc. CHI, 335–342 (1997)."),
        reference("[2]  Sellen, A. J., Harper, R. H. R. The myth of the paperless office. MIT Press (2002)."),
        reference("[3]  ISO 32000-2:2020. Document management — Portable document format — Part 2: PDF 2.0."),
        reference("[4]  Lopez, P. GROBID: combining automatic bibliographic data recognition and term extraction for "
                  "scholarship publications. Proc. ECDL, 473–474 (2009)."),
        reference("[5]  Web annotation data model. W3C Recommendation, https://www.w3.org/TR/annotation-model/ (2017)."),
        reference("[6]  Quillar guide: annotations and sync. https://quillar.app/guide/annotations"),
        reference("[7]  Tashman, C. S., Edwards, W. K. Active reading and its discontents: the situations, problems and "
                  "ideas of readers. Proc. CHI, 2927–2936 (2011)."),
        reference("[8]  Adler, A., Gujar, A., Harrison, B. L., O’Hara, K., Sellen, A. A diary study of work-related "
                  "reading: design implications for digital reading devices. Proc. CHI, 241–248 (1998)."),
        reference("[9]  Zhong, X., Tang, J., Jimeno Yepes, A. PubLayNet: largest dataset ever for document layout "
                  "analysis. Proc. ICDAR, 1015–1022 (2019)."),
    };
    d.pageTops = {DemoPaper::PageTop::figure, DemoPaper::PageTop::table};
    d.tableCaption = "What reflows, and what stays in page coordinates.";
    d.tableRows = {
        {"Part of the paper", "In Reading Mode", "Anchored by"},
        {"Body text", "re-laid at reading width", "block and character range"},
        {"Headings", "become the outline", "block"},
        {"Figures and captions", "kept whole; pin them beside the text", "page rectangle"},
        {"Tables", "re-set as cells; copy to a spreadsheet", "page rectangle"},
        {"Highlights and notes", "live in both views at once", "rectangles + quoted words"},
        {"The original page", "one glance away in the split", "itself"},
    };
    return d;
}

DemoPaper::Document makeThemes() {
    DemoPaper::Document d;
    d.fileID = "sample-companion-themes";
    d.title = "Research Themes: One Note for Many Papers";
    d.abstract = std::string(
                     "A research theme is a note for one piece of research that collects what many papers say about "
                     "it. Passages are sent to the theme from any paper, keep a link back to their page, and are "
                     "sorted into questions, claims, evidence and objections. This companion shows how a theme is "
                     "opened, filled and followed back to its sources. ") +
                 closingSentence;
    d.keywords = "notes · research themes · annotation · writing";
    d.pieces = {
        heading("1  Introduction"),
        paragraph("Most of the reading a literature review needs happens across papers, not inside one. A reader "
                  "collects what five papers claim about one question, and the notes for that question end up spread "
                  "over five sets of annotations. A theme gathers them into one note instead [2]."),
        heading("2  Method"),
        paragraph("A theme is opened from the top bar of the reader and stays beside the paper. Selecting a passage "
                  "and choosing Send to theme adds it to the theme's inbox with the paper's title, the page and the "
                  "quoted words. From the inbox a passage is moved into one of the sections of the theme, and the "
                  "reader writes their own words around it, as the guide describes [1]."),
        heading("3  Results"),
        paragraph("Following a passage in the theme opens its paper at the page it came from, with the passage "
                  "highlighted. A theme therefore works as an index into the library as well as a draft of the "
                  "review."),
        heading("4  Conclusion"),
        paragraph("A theme is where reading turns into writing: passages come in with their sources and leave as "
                  "sentences of the reader's own."),
        heading("References"),
        reference("[1]  Quillar guide: research themes. https://quillar.app/guide/themes"),
        reference("[2]  Marshall, C. C., Brush, A. J. B. Exploring the relationship between personal and public "
                  "annotations. Proc. JCDL, 349–357 (2004)."),
    };
    d.pageTops = {DemoPaper::PageTop::table};
    d.tableCaption = "The sections of a theme note.";
    d.tableRows = {
        {"Section", "What goes there", "Typical source"},
        {"Questions", "what the research asks", "your own words"},
        {"Claims", "what the papers assert", "passages sent from papers"},
        {"Evidence", "what supports a claim", "figures, tables, results"},
        {"Objections", "what argues against it", "passages sent from papers"},
        {"Inbox", "anything not yet sorted", "Send to theme"},
    };
    return d;
}

DemoPaper::Document makeCitations() {
    DemoPaper::Document d;
    d.fileID = "sample-companion-citations";
    d.title = "Citation Cards and the Figure Panel";
    d.abstract = std::string(
                     "Two things interrupt reading more than anything else: looking up a citation at the end of the "
                     "paper and finding a figure pages away from the sentence that needs it. Citation cards and the "
                     "figure panel bring both to the sentence being read. ") +
                 closingSentence;
    d.keywords = "citations · figures · tables · reading mode";
    d.pieces = {
        heading("1  Introduction"),
        paragraph("A sentence that ends in [12] asks the reader to leave it, find entry twelve in the reference "
                  "list and come back. A sentence that says see Figure 4 asks the same of a figure two pages on. "
                  "Both are small trips, but a paper asks for dozens of them."),
        heading("2  Method"),
        paragraph("Quillar parses the paper’s reference list into entries [1] and links each citation mark to its "
                  "entry. A tap on the mark opens a card beside the sentence with the cited work, which can be "
                  "looked up or copied as a citation. Terms and symbols can be explained in place in the same way [2]."),
        heading("3  Results"),
        paragraph("The figure panel keeps a figure or table beside the text while the reader goes on. It holds the "
                  "figure as an image and the table as cells, and either can be exported, as the table on the next "
                  "page lists."),
        heading("4  Conclusion"),
        paragraph("Both features follow one rule: what the sentence refers to comes to the sentence."),
        heading("References"),
        reference("[1]  Lopez, P. GROBID: combining automatic bibliographic data recognition and term extraction for "
                  "scholarship publications. Proc. ECDL, 473–474 (2009)."),
        reference("[2]  Head, A., Lo, K., Kang, D., Fok, R., Skjonsberg, S., Weld, D. S., Hearst, M. A. Augmenting "
                  "scientific papers with just-in-time, position-sensitive definitions of terms and symbols. Proc. "
                  "CHI (2021)."),
    };
    d.pageTops = {DemoPaper::PageTop::table};
    d.tableCaption = "What can be taken out of a paper.";
    d.tableRows = {
        {"Element", "Kept beside the text", "Taken out as"},
        {"Figure", "in the figure panel", "an image (PNG)"},
        {"Table", "in the figure panel", "CSV, or copied for a spreadsheet"},
        {"Reference", "as a card beside the sentence", "a citation in your style"},
    };
    return d;
}

DemoPaper::Document makeSearch() {
    DemoPaper::Document d;
    d.fileID = "sample-companion-search";
    d.title = "Searching Across Papers";
    d.abstract = std::string(
                     "A library is only as useful as what can be found in it again. Quillar searches the recovered "
                     "text of every paper that has been opened, the highlights and notes of every paper, and "
                     "passages similar to the one being read. ") +
                 closingSentence;
    d.keywords = "search · annotation · similar passages · libraries";
    d.pieces = {
        heading("1  Introduction"),
        paragraph("Readers rarely remember which paper said something, only that one of them did, and roughly what "
                  "it said [1]. A search within one PDF does not help with that; a search over titles and abstracts "
                  "finds the paper only when the phrase happens to be in them."),
        heading("2  Method"),
        paragraph("The text of every paper downloaded and opened once is indexed paragraph by paragraph, together "
                  "with the paper's highlights and notes. A query is matched against words and, for similar "
                  "passages, against the meaning of whole paragraphs, computed on the device. Nothing leaves the "
                  "device for this, as the guide explains [2]."),
        heading("3  Results"),
        paragraph("A search across papers lists matches grouped by paper, each with its sentence and page. Opening a "
                  "match opens the paper at that page with the passage marked, and a similar passage opens beside "
                  "the one being read."),
        heading("4  Conclusion"),
        paragraph("Search across papers turns a library from a list of files into a body of text that can be asked "
                  "questions."),
        heading("References"),
        reference("[1]  O’Hara, K., Sellen, A. A comparison of reading paper and on-line documents. Proc. CHI, "
                  "335–342 (1997)."),
        reference("[2]  Quillar guide: searching across papers. https://quillar.app/guide/search"),
    };
    d.pageTops = {DemoPaper::PageTop::table};
    d.tableCaption = "What a search across papers looks in.";
    d.tableRows = {
        {"Source", "Searched", "A result opens"},
        {"Reflowed text", "every downloaded paper", "the paper at that page"},
        {"Highlights and notes", "every paper", "the annotation in its paper"},
        {"Similar passages", "other papers", "the paragraph it found"},
    };
    return d;
}

}  // namespace

const DemoPaper::Document& DemoPaper::mainSample() {
    static const Document document = makeMainSample();
    return document;
}

const std::vector<DemoPaper::Document>& DemoPaper::companions() {
    static const std::vector<Document> documents = {makeThemes(), makeCitations(), makeSearch()};
    return documents;
}

std::optional<DemoPaper::Document> DemoPaper::document(const std::string& fileID) {
    if (mainSample().fileID == fileID) return mainSample();
    for (const auto& companion : companions())
        if (companion.fileID == fileID) return companion;
    return std::nullopt;
}

}  // namespace quillar
