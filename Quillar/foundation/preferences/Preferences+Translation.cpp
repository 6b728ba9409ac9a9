#include "Quillar/foundation/preferences/PreferenceReads.h"
#include "Quillar/foundation/preferences/Preferences.h"

namespace quillar {

using namespace preference_reads;

namespace {

bool readAheadIsOff() { return store().boolForKey(Preferences::Keys::translationReadAheadOff); }

std::optional<bool> storedBoolean(platform::Defaults& defaults, const std::string& key) {
    auto value = defaults.object(key);
    if (!value || !value->isBool()) return std::nullopt;
    return value->boolValue();
}

std::optional<std::string> activeAccountID() { return store().stringForKey(Preferences::Keys::activeAccountID); }

}  // namespace

bool Preferences::readingTranslationFeatureEnabled() { return presentConverts(Keys::readingTranslationFeature, true); }

bool Preferences::libraryTranslationPrefetchEnabled() {
    return !readAheadIsOff() && booleanOnly(Keys::libraryTranslationPrefetch, true);
}

bool Preferences::openTranslationPrefetchEnabled() {
    return !readAheadIsOff() && booleanOnly(Keys::openTranslationPrefetch, true);
}

std::string Preferences::readingTranslationShareConsentKey(const std::optional<std::string>& accountID) {
    std::string plain = Keys::readingTranslationShareConsent;
    if (!accountID || accountID->empty()) return plain;
    return plain + "." + *accountID;
}

std::optional<bool> Preferences::readingTranslationShareConsent(const std::optional<std::string>& accountID,
                                                                platform::Defaults& defaults) {
    const std::string plain = Keys::readingTranslationShareConsent;
    const std::string scoped = readingTranslationShareConsentKey(accountID);
    // The consent was once kept for all accounts; the first account that asks takes the earlier answer over.
    if (scoped != plain && !defaults.contains(scoped)) {
        if (auto legacy = storedBoolean(defaults, plain)) {
            defaults.setBool(scoped, *legacy);
            defaults.remove(plain);
        }
    }
    return storedBoolean(defaults, scoped);
}

void Preferences::setReadingTranslationShareConsent(std::optional<bool> consent,
                                                    const std::optional<std::string>& accountID,
                                                    platform::Defaults& defaults) {
    const std::string plain = Keys::readingTranslationShareConsent;
    const std::string scoped = readingTranslationShareConsentKey(accountID);
    if (consent) defaults.setBool(scoped, *consent);
    else defaults.remove(scoped);
    if (scoped != plain) defaults.remove(plain);
}

std::optional<bool> Preferences::activeAccountReadingTranslationShareConsent() {
    return readingTranslationShareConsent(activeAccountID(), store());
}

void Preferences::setActiveAccountReadingTranslationShareConsent(std::optional<bool> consent) {
    setReadingTranslationShareConsent(consent, activeAccountID(), store());
}

}  // namespace quillar
