#include "Quillar/foundation/text/DeviceLocaleFormat.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>

#include "Platform/locale/SystemLanguages.h"

namespace quillar::DeviceLocaleFormat {

namespace {

icu::Locale icuLocale(const std::string& identifier) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(identifier, status);
    return U_SUCCESS(status) ? locale : icu::Locale::getUS();
}

template <typename Format, typename Make>
Format* cachedFormatter(std::map<std::string, std::unique_ptr<Format>>& cache, const std::string& locale, Make make) {
    auto found = cache.find(locale);
    if (found == cache.end()) found = cache.emplace(locale, make(icuLocale(locale))).first;
    return found->second.get();
}

// The date in the format; without one, the seconds since 1970.
std::string formattedDate(icu::DateFormat* format, TimePoint date) {
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    if (!format) return std::to_string(milliseconds / 1000);
    icu::UnicodeString text;
    format->format(static_cast<UDate>(milliseconds), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

std::string currentLocale() { return platform::SystemLanguages::regionalFormatIdentifier(); }

std::string groupedInteger(std::int64_t value, const std::string& locale) {
    thread_local std::map<std::string, std::unique_ptr<icu::NumberFormat>> formatters;
    icu::NumberFormat* format = cachedFormatter(formatters, locale, [](const icu::Locale& l) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberFormat> made(icu::NumberFormat::createInstance(l, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    });
    if (!format) return std::to_string(value);
    icu::UnicodeString text;
    format->format(static_cast<int64_t>(value), text);
    std::string out;
    text.toUTF8String(out);
    return out.empty() ? std::to_string(value) : out;
}

std::string mediumDateShortTime(TimePoint date, const std::string& locale) {
    thread_local std::map<std::string, std::unique_ptr<icu::DateFormat>> formatters;
    icu::DateFormat* format = cachedFormatter(formatters, locale, [](const icu::Locale& l) {
        return std::unique_ptr<icu::DateFormat>(
            icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort, l));
    });
    return formattedDate(format, date);
}

std::string mediumDate(TimePoint date, const std::string& locale) {
    thread_local std::map<std::string, std::unique_ptr<icu::DateFormat>> formatters;
    icu::DateFormat* format = cachedFormatter(formatters, locale, [](const icu::Locale& l) {
        return std::unique_ptr<icu::DateFormat>(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, l));
    });
    return formattedDate(format, date);
}

}  // namespace quillar::DeviceLocaleFormat
