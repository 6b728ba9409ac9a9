#pragma once
// Files dragged onto the application: each dropped item's file is copied into a fresh folder of its own in the
// private temporary folder, so the copies outlive the drag; the caller imports them and then discards the folder.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillar {

struct LocalPDFDrop {
    // One dropped item: the local file behind it (none for anything that is not a local file) and the name the
    // drag suggests for it.
    struct Item {
        std::optional<std::filesystem::path> localFile;
        std::optional<std::string> suggestedName;
    };

    std::filesystem::path folder;                 // holds the copies; the caller deletes it when done
    std::vector<std::filesystem::path> files;     // the copies, in the order of the dropped items
    std::vector<std::string> failedNames;         // items that could not be copied, without ".pdf", in drop order

    // Copies every item on a worker and calls the completion once, on the main queue, when all are done.
    static void collect(std::vector<Item> items, std::function<void(LocalPDFDrop)> completion);
    // Copies one item under the drop folder (into <index>/<name>) and records the outcome in the slots.
    struct Slots;
    static void storeDroppedFile(Slots& slots, const std::filesystem::path& folder, std::size_t index, const Item& item);
    // Deletes the folder with everything in it, ignoring failures.
    static void discardFolder(const std::filesystem::path& folder);
    // A fresh folder path: "LocalPDFDrop" in the private temporary folder, then a new UUID (created by the copies).
    static std::filesystem::path makeFolderPath();
};

// The file name for a dropped PDF: the cleaned suggested name, else the cleaned fallback, else "PDF", then ".pdf".
std::string droppedFileName(const std::optional<std::string>& suggestedName, const std::optional<std::string>& fallback);
// A name cleaned for a file: trimmed, without a trailing ".pdf", "/" and ":" as "-", "." and ".." as nothing, at
// most 200 characters and at most 251 UTF-8 bytes, so that the name with ".pdf" fits a file name.
std::string droppedFileBaseName(const std::optional<std::string>& name);

}  // namespace quillar
