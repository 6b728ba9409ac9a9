#pragma once
// Owner of the file a soft-dark document was opened from, when it was written for it: an owned file is deleted with
// the delegate. The pane opens papers from the bytes in memory and writes no file; a caller that needs one writes it
// here, in the private temporary folder (0600, created exclusively, never the shared /tmp). Main thread only.
#include <filesystem>
#include <optional>
#include <string_view>

namespace quillar {

class SoftDarkDocumentDelegate {
public:
    static constexpr std::string_view backingFilePrefix = "lexomir-soft-dark-";

    SoftDarkDocumentDelegate() = default;
    ~SoftDarkDocumentDelegate();
    SoftDarkDocumentDelegate(const SoftDarkDocumentDelegate&) = delete;
    SoftDarkDocumentDelegate& operator=(const SoftDarkDocumentDelegate&) = delete;

    const std::optional<std::filesystem::path>& backingFileURL() const { return backingFileURL_; }
    bool ownsBackingFile() const { return ownsBackingFile_; }

    // Writes the bytes to a new private file that this delegate owns, deleting the one it owned before. None when the
    // write fails; the delegate is then as it was.
    std::optional<std::filesystem::path> writeBackingFile(std::string_view data);
    // Takes a file somebody else owns (or none): an owned earlier file is deleted. Adopting the very file this
    // delegate owns keeps it owned, so that it is still deleted with the delegate.
    void adoptBackingFile(const std::optional<std::filesystem::path>& url);

private:
    std::optional<std::filesystem::path> backingFileURL_;
    bool ownsBackingFile_ = false;
};

}  // namespace quillar
