#pragma once
// A PDF taken into the file store from outside the library: the id it is stored under and what was read.
#include <cstddef>
#include <filesystem>
#include <string>

namespace quillar {

struct ImportedPDF {
    std::string fileId;
    std::string displayName;        // the picked file's name without its extension
    std::filesystem::path pdfURL;   // the stored copy (or an adopted legacy file that could not be copied)
    std::string data;               // the whole content of the picked file
    std::size_t pageCount = 0;
};

}  // namespace quillar
