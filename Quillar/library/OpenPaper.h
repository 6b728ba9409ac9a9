#pragma once
// A paper open in the reader: its PDF, its title and, for library papers, the Zozudu item it belongs to. The file
// id is its identity.
#include <filesystem>
#include <optional>
#include <string>

namespace quillar {

struct OpenPaper {
    std::string fileId;
    std::string title;
    std::filesystem::path pdfURL;
    std::optional<std::string> zozuduItemKey;
    std::optional<std::string> zozuduFilehash;
    std::optional<std::string> zozuduGroupId;
    bool isSample = false;
    bool isOtherPDF = false;

    const std::string& id() const { return fileId; }
    bool operator==(const OpenPaper&) const = default;
};

}  // namespace quillar
