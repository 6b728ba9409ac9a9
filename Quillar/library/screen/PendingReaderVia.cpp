#include "Quillar/library/screen/PendingReaderVia.h"

#include <atomic>

namespace quillar {

namespace {

std::atomic<unsigned char> pending{PendingReaderVia::none};

std::optional<QuillarAnalytics::ReaderVia> viaOfByte(unsigned char value) {
    if (value >= PendingReaderVia::none) return std::nullopt;
    return static_cast<QuillarAnalytics::ReaderVia>(value);
}

}  // namespace

void PendingReaderVia::set(std::optional<QuillarAnalytics::ReaderVia> via) {
    pending.store(via ? static_cast<unsigned char>(*via) : none);
}

std::optional<QuillarAnalytics::ReaderVia> PendingReaderVia::current() { return viaOfByte(pending.load()); }

std::optional<QuillarAnalytics::ReaderVia> PendingReaderVia::take() { return viaOfByte(pending.exchange(none)); }

}  // namespace quillar
