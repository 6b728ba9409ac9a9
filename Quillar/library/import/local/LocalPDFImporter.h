#pragma once
// Copies a PDF from outside the library into the file store under an id of its own, so that every reader feature
// treats it like a downloaded paper. The same bytes imported again open the earlier copy; a byte-identical PDF of
// the legacy local-files folder is adopted under its old name with the sidecars beside it. Keeps no state.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Quillar/library/import/local/ImportedPDF.h"

namespace quillar {

class LocalPDFImporter {
public:
    struct ExistingImport {
        std::string fileId;
        std::filesystem::path pdfURL;
    };

    // Reads, checks and stores the file. Throws platform::FileError when it cannot be read (or passes
    // maximumImportBytes), LocalPDFImportError invalidPDF when it is not a PDF with pages, copyFailed when the copy
    // or its meta record cannot be written (then nothing of the new copy stays).
    static ImportedPDF importPDF(const std::filesystem::path& file);
    // An earlier import of the same content: a stored record whose PDF exists, else an adopted legacy file.
    static std::optional<ExistingImport> existingImport(const std::string& contentSha1, std::string_view bytes);
    // AppFolders' "Lexomir" folder, then "files"; nothing is created.
    static std::filesystem::path legacyFilesFolder();
    // Copies the "lexomir-annotations" and "lexomir-ink" sidecars of the legacy PDF beside the new one, each only
    // when the source exists and the target does not. Never throws.
    static void carryLegacySidecars(const std::filesystem::path& legacyPDF, const std::filesystem::path& newPDF);

    // The largest file an import reads into memory.
    static constexpr std::size_t maximumImportBytes = std::size_t(1) << 30;
};

}  // namespace quillar
