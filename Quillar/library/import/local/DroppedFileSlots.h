#pragma once
// The outcome of every item of one drop, shared by the copies: the copy made for each item that succeeded and the
// name chosen for each that failed, by item index. Every access holds the lock.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "Quillar/library/import/local/LocalPDFDrop.h"

namespace quillar {

struct LocalPDFDrop::Slots {
    std::mutex lock;
    std::map<std::size_t, std::filesystem::path> slots;
    std::map<std::size_t, std::string> failed;
};

using DroppedFileSlots = LocalPDFDrop::Slots;

}  // namespace quillar
