#include <cmath>

#include "Platform/locale/SystemLanguages.h"
#include "Quillar/foundation/preferences/PreferenceReads.h"
#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/foundation/preferences/UbiquitousPreferences.h"
#include "Quillar/papers/PaperFilenameTemplate.h"
#include "Quillar/papers/PaperRenameService.h"
#include "Quillar/reading/ReadingTextScale.h"

namespace quillar {

using namespace preference_reads;

namespace {

// Trims spaces and tabs (not line breaks) from both ends.
std::string trimmedOfSpacesAndTabs(const std::string& text) {
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

double Preferences::readingTextScale() {
    if (!store().contains(Keys::readingTextScale)) return 1.0;
    double scale = store().doubleForKey(Keys::readingTextScale);
    return std::isfinite(scale) && scale > 0.1 && scale < 6 ? scale : 1.0;
}

void Preferences::migrateReadingTextScaleToRelative(double textSizeFactor) {
    if (store().boolForKey(Keys::readingTextScaleRelative)) return;
    store().setBool(Keys::readingTextScaleRelative, true);
    if (!store().contains(Keys::readingTextScale) || !(textSizeFactor > 0)) return;
    double stored = store().doubleForKey(Keys::readingTextScale);
    store().setDouble(Keys::readingTextScale, clampReadingTextScale(stored / textSizeFactor));
}

ReadingTypeface Preferences::readingTypography() {
    return ReadingTypeface{enumeration(Keys::readingTypeface, ReadingTypeface::Family::system),
                           enumeration(Keys::readingLineSpacing, ReadingTypeface::LineSpacing::standard)};
}

void Preferences::setReadingTypography(const ReadingTypeface& typeface) {
    setEnumeration(Keys::readingTypeface, typeface.family);
    setEnumeration(Keys::readingLineSpacing, typeface.lineSpacing);
}

WatchFolderMode Preferences::watchFolderMode() { return enumeration(Keys::watchFolderMode, WatchFolderMode::importOnly); }

void Preferences::setWatchFolderMode(WatchFolderMode mode) {
    setEnumeration(Keys::watchFolderMode, mode);
    UbiquitousPreferences::mirrorIfListed(Keys::watchFolderMode);
}

std::string Preferences::renameTemplate() {
    auto stored = text(Keys::renameTemplate);
    if (stored && !trimmedOfSpacesAndTabs(*stored).empty()) return *stored;
    return PaperFilenameTemplate::defaultTemplate(platform::SystemLanguages::currentLocaleLanguageCode().value_or(""));
}

void Preferences::setRenameTemplate(const std::string& templateText) {
    store().setString(Keys::renameTemplate, trimmedOfSpacesAndTabs(templateText));
    UbiquitousPreferences::mirrorIfListed(Keys::renameTemplate);
    copyRenameSettingsToAppGroup();
}

bool Preferences::renameNetworkLookupEnabled() { return booleanOnly(Keys::renameNetworkLookup, true); }

void Preferences::setRenameNetworkLookupEnabled(bool enabled) {
    store().setBool(Keys::renameNetworkLookup, enabled);
    UbiquitousPreferences::mirrorIfListed(Keys::renameNetworkLookup);
    copyRenameSettingsToAppGroup();
}

void Preferences::setRenameASCIIOnly(bool asciiOnly) {
    store().setBool(Keys::renameASCIIOnly, asciiOnly);
    UbiquitousPreferences::mirrorIfListed(Keys::renameASCIIOnly);
    copyRenameSettingsToAppGroup();
}

void Preferences::copyRenameSettingsToAppGroup() {
    PaperRenameService::writeSharedSettings(&platform::Defaults::suite(PaperRenameService::appGroupSuite),
                                            renameTemplate(), renameNetworkLookupEnabled(),
                                            store().boolForKey(Keys::renameASCIIOnly));
}

std::int64_t Preferences::figureExportDPI() {
    auto dpi = store().integerForKey(Keys::figureDPI);
    return dpi == 150 || dpi == 300 || dpi == 600 ? dpi : 300;
}

void Preferences::setFigureExportDPI(std::int64_t dpi) {
    store().setInteger(Keys::figureDPI, dpi);
    UbiquitousPreferences::mirrorIfListed(Keys::figureDPI);
}

double Preferences::readAloudRate() {
    double rate = store().doubleForKey(Keys::readAloudRate);
    for (double allowed : {0.75, 1.0, 1.25, 1.5, 1.75, 2.0})
        if (rate == allowed) return rate;
    return 1.0;
}

bool Preferences::readAloudReadsTranslation() { return booleanOnly(Keys::readAloudReadsTranslation, true); }

std::optional<std::string> Preferences::zozuduNoteKey(const std::string& paperID) {
    auto stored = text(Keys::zozuduNoteKeyPrefix + paperID);
    if (!stored || stored->empty()) return std::nullopt;
    return stored;
}

void Preferences::setZozuduNoteKey(const std::optional<std::string>& key, const std::string& paperID) {
    std::string storeKey = Keys::zozuduNoteKeyPrefix + paperID;
    if (key && !key->empty()) store().setString(storeKey, *key);
    else store().remove(storeKey);
}

bool Preferences::analyticsSharingEnabled() { return booleanOnly(Keys::analyticsSharing, true); }

}  // namespace quillar
