#pragma once
// What a download of an attachment from the WebDAV server in Zozudu's layout found.
#include <cstdint>
#include <optional>
#include <string>

namespace quillar {

struct WebDAVDownloadResult {
    enum class Outcome { stored, notOnServer, zipMissing };

    Outcome outcome = Outcome::stored;
    std::optional<std::string> md5;    // of the downloaded file
    std::optional<std::int64_t> mtime;  // as the ".prop" file gives it
    std::optional<std::int64_t> size;
    std::string match = "unchecked";  // how the file was checked: "item", "prop" or "unchecked"
};

}  // namespace quillar
