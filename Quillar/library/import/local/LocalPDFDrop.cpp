#include "Quillar/library/import/local/LocalPDFDrop.h"

#include <algorithm>
#include <thread>

#include "Platform/files/AppFolders.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/records/UUID.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/library/import/local/DroppedFileSlots.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t maximumNameCharacters = 200;
// 255 bytes of a file name less the ".pdf" appended to it.
constexpr std::size_t maximumNameBytes = 251;

bool endsWithPDFExtension(const std::string& text) {
    if (text.size() < 4) return false;
    std::string tail = text.substr(text.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return tail == ".pdf";
}

void replaceAll(std::string& text, char from, char to) { std::replace(text.begin(), text.end(), from, to); }

// The leading characters that fit both limits, cut at a character boundary.
std::string prefixWithinLimits(const std::string& text) {
    std::string out;
    std::size_t count = 0;
    for (const auto& character : graphemes(text)) {
        if (count == maximumNameCharacters || out.size() + character.size() > maximumNameBytes) break;
        out += character;
        ++count;
    }
    return out;
}

std::string withoutLastExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return name;
    return name.substr(0, dot);
}

}  // namespace

std::string droppedFileBaseName(const std::optional<std::string>& name) {
    std::string text = trimmingWhitespaceAndNewlines(name.value_or(""));
    if (endsWithPDFExtension(text)) text.resize(text.size() - 4);
    replaceAll(text, '/', '-');
    replaceAll(text, ':', '-');
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    text = trimmingWhitespaceAndNewlines(text);
    if (text == "." || text == "..") return {};
    return prefixWithinLimits(text);
}

std::string droppedFileName(const std::optional<std::string>& suggestedName, const std::optional<std::string>& fallback) {
    std::string base = droppedFileBaseName(suggestedName);
    if (base.empty()) base = droppedFileBaseName(fallback);
    if (base.empty()) base = "PDF";
    return base + ".pdf";
}

fs::path LocalPDFDrop::makeFolderPath() {
    return platform::AppFolders::privateTemporary() / "LocalPDFDrop" / makeUUIDString();
}

void LocalPDFDrop::storeDroppedFile(Slots& slots, const fs::path& folder, std::size_t index, const Item& item) {
    if (!item.localFile) {
        std::lock_guard lock(slots.lock);
        slots.failed[index] = droppedFileName(item.suggestedName, std::nullopt);
        return;
    }
    const std::string name = droppedFileName(item.suggestedName, item.localFile->stem().string());
    const fs::path destination = folder / std::to_string(index) / name;
    std::error_code error;
    fs::create_directories(destination.parent_path(), error);
    if (!error) fs::copy_file(*item.localFile, destination, fs::copy_options::none, error);
    std::lock_guard lock(slots.lock);
    if (error)
        slots.failed[index] = name;
    else
        slots.slots[index] = destination;
}

void LocalPDFDrop::collect(std::vector<Item> items, std::function<void(LocalPDFDrop)> completion) {
    const fs::path folder = makeFolderPath();
    auto slots = std::make_shared<Slots>();
    std::thread([items = std::move(items), completion = std::move(completion), folder, slots]() mutable {
        for (std::size_t i = 0; i < items.size(); ++i) storeDroppedFile(*slots, folder, i, items[i]);
        LocalPDFDrop drop;
        drop.folder = folder;
        {
            std::lock_guard lock(slots->lock);
            for (const auto& [index, file] : slots->slots) drop.files.push_back(file);
            for (const auto& [index, name] : slots->failed) drop.failedNames.push_back(withoutLastExtension(name));
        }
        MainQueue::shared().post([completion = std::move(completion), drop = std::move(drop)]() mutable {
            completion(std::move(drop));
        });
    }).detach();
}

void LocalPDFDrop::discardFolder(const fs::path& folder) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace quillar
