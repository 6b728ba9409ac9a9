#pragma once
// Changes an existing PDF without rewriting it: everything goes into a tail of bytes that the caller appends
// to the unchanged file (an incremental update). New objects are built as PDFObject values and serialised
// here (every string in hexadecimal form), so no caller text is ever spliced into PDF syntax.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Quillar/pdf/objects/PDFObject.h"
#include "Quillar/pdf/objects/PDFObjectReader.h"

namespace quillar {

class PDFIncrementalWriter {
public:
    struct NewObject {
        std::int64_t number = 0;
        std::int64_t generation = 0;
        std::int64_t offset = 0;  // of the object's header line, in the final file
        bool operator==(const NewObject&) const = default;
    };

    // One of the application's own annotations (/T "Quillar") found on a page.
    struct ExistingMark {
        std::int64_t number = 0;
        std::string subtype;
        std::string name;
        std::vector<double> quadPoints;
        std::vector<double> color;
        std::optional<std::vector<std::string>> strokes;
        bool operator==(const ExistingMark&) const = default;
    };

    explicit PDFIncrementalWriter(PDFObjectReader reader);

    // New objects take this number (the caller increments it) and generation 0.
    std::int64_t nextNumber = 0;
    std::int64_t takeNextNumber() { return nextNumber++; }

    // Resolving objects fills the reader's caches, hence the mutable access.
    PDFObjectReader& reader() { return reader_; }
    const PDFObjectReader& reader() const { return reader_; }
    const std::string& tail() const { return tail_; }
    const std::vector<NewObject>& newObjects() const { return newObjects_; }
    std::int64_t base() const { return base_; }

    // A stream object with generation 0; /Length is set from the data (any /Length given is replaced).
    void appendStreamObject(std::string_view data, PDFDictionary dictionary, std::int64_t number);
    void appendObject(const PDFObject& body, std::int64_t number, std::int64_t generation);

    std::vector<ExistingMark> existingMarks(std::int64_t pageNumber);
    // Rewrites the page with /Annots = other annotations, the new ones, then the link annotations.
    void updatePageAnnots(const std::vector<std::int64_t>& newAnnotations, const std::set<std::int64_t>& dropped,
                          std::int64_t pageNumber);
    void raiseVersion(std::int64_t major, std::int64_t minor);
    // Adds the source to the Info dictionary's list; false when the Info dictionary was left alone.
    bool writeExportSources(const std::string& source);
    // Appends the cross-reference section (of the kind of the file's newest one) and returns the whole tail.
    std::string finish();

    static void serialize(const PDFObject& object, std::string& output);

private:
    std::vector<PDFObject> annotsArray(const PDFDictionary& page, std::int64_t pageNumber);
    PDFObject resolvedOrNull(std::int64_t number);
    std::string trailerExtras() const;
    void finishWithTable();
    void finishWithStream();

    PDFObjectReader reader_;
    std::string tail_;
    std::vector<NewObject> newObjects_;
    std::int64_t base_ = 0;
    std::set<std::int64_t> rewrittenObjects_;
    std::optional<PDFObject> infoOverride_;
};

}  // namespace quillar
