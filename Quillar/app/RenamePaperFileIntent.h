#pragma once
// Renaming a paper's PDF by the user's file-name template, without touching the given file: the paper is
// identified in a private working copy, and the answer is either that copy's bytes under the new name or the
// given file as it was, each with a short message.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/papers/PaperRenameServiceAPI.h"

namespace quillar {

struct RenamePaperFileIntent {
    // Larger files are refused with a file error rather than read back into memory.
    static constexpr std::uintmax_t maximumFileBytes = std::uintmax_t(512) << 20;
    // The longest file name the file systems take, in bytes.
    static constexpr std::size_t maximumNameBytes = 255;
    static constexpr const char* renamedFeature = "rename_applied";

    std::filesystem::path file;
    std::optional<std::string> templateText;
    bool allowsNetworkLookup = true;

    struct Result {
        enum class Kind { renamed, unchanged, unidentified };
        Kind kind = Kind::unidentified;
        // Renamed: the new name (one safe file-name component); otherwise the given file's name.
        std::string fileName;
        // Renamed: the working copy's bytes.
        std::string bytes;
        std::string dialog;
    };

    // Throws platform::FileError when the working copy cannot be made or read back. The working copy (a UUID name
    // in the private temporary folder) is gone when this returns, on every path.
    Result perform(PaperRenameServiceAPI& service) const;

    // The template text and segments to use: the parameter when it is not blank (spaces and tabs) and holds a
    // token, as given; else the preference.
    static std::pair<std::string, std::vector<PaperFilenameTemplate::Segment>> chosenTemplate(
        const std::optional<std::string>& parameter);

    // A rendered name as one file-name component: "/" and NUL become "_", at most maximumNameBytes bytes (cut
    // before the extension, on a character boundary); none for an empty name, "." or "..".
    static std::optional<std::string> safeFileName(const std::string& rendered);
};

}  // namespace quillar
