#include "Quillar/foundation/preferences/PreferenceReads.h"
#include "Quillar/foundation/preferences/Preferences.h"

namespace quillar {

using namespace preference_reads;

namespace {

std::optional<double> storedNumber(const char* key) {
    const auto value = store().object(key);
    if (!value || value->isBool()) return std::nullopt;
    return value->number();
}

}  // namespace

std::optional<std::string> Preferences::readerSectionOrder() { return text(Keys::readerSectionOrder); }
void Preferences::setReaderSectionOrder(const std::string& encoded) {
    store().setString(Keys::readerSectionOrder, encoded);
}

std::optional<double> Preferences::readerSidebarWidth() { return storedNumber(Keys::readerSidebarWidth); }
void Preferences::setReaderSidebarWidth(double width) { store().setDouble(Keys::readerSidebarWidth, width); }
void Preferences::removeReaderSidebarWidth() { store().remove(Keys::readerSidebarWidth); }

std::optional<double> Preferences::readerTrailingColumnWidth() { return storedNumber(Keys::readerTrailingColumnWidth); }
void Preferences::setReaderTrailingColumnWidth(double width) {
    store().setDouble(Keys::readerTrailingColumnWidth, width);
}
void Preferences::removeReaderTrailingColumnWidth() { store().remove(Keys::readerTrailingColumnWidth); }

}  // namespace quillar
