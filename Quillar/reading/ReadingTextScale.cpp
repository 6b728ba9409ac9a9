#include "Quillar/reading/ReadingTextScale.h"

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>

#include "Quillar/foundation/text/LocaleText.h"

namespace quillar {

namespace {
std::atomic<double> textSizeFactor{1.0};

// The largest effective scale for factor s.
double maximumEffectiveScale(double s) { return std::clamp(1.5 * s, 2.2, 4.0); }

double roundedToHundredths(double value) { return std::round(value * 100) / 100; }

// Whether two scales are within a tolerance of each other. Scales are typed as two-decimal numbers, and 0.96 or 1.04
// lie a hair more than 0.04 from 1 in binary; a small slack keeps those on the snapping side.
bool within(double a, double b, double tolerance) { return std::abs(a - b) <= tolerance + 1e-9; }
}  // namespace

double readingTextSizeFactor() { return textSizeFactor.load(); }

void setReadingTextSizeFactor(double factor) { textSizeFactor.store(factor); }

double clampReadingTextScale(double scale) {
    if (!std::isfinite(scale)) return 1;
    double s = readingTextSizeFactor();
    double value = std::min(std::max(scale, 0.7 / s), maximumEffectiveScale(s) / s);
    if (within(value, 1, 0.04)) return 1;
    return roundedToHundredths(value);
}

double readingTextScaleFromEffective(double effectiveScale) {
    const double s = readingTextSizeFactor();
    const double c = std::isfinite(effectiveScale) ? std::clamp(effectiveScale, 0.7, maximumEffectiveScale(s)) : 1;
    // A zero or non-finite factor makes the quotient non-finite, which the clamp turns into 1.
    return clampReadingTextScale(c / s);
}

double snapEffectiveReadingTextScale(double effectiveScale) {
    const double s = readingTextSizeFactor();
    const double top = maximumEffectiveScale(s);
    const double c = std::isfinite(effectiveScale) ? std::clamp(effectiveScale, 0.7, top) : 1;
    const double one = std::isfinite(s) ? std::min(top, std::max(s, 0.7)) : 1;
    if (within(c, one, 0.04 * s)) return one;
    return roundedToHundredths(c);
}

std::string formattedPercent(double value) { return formattedPercent(value, LocaleText::currentLocale()); }

std::string formattedPercent(double value, const std::string& locale) {
    // Main thread in practice; the formatters are kept per thread all the same, as ICU formatters are not shared.
    thread_local std::map<std::string, std::unique_ptr<icu::NumberFormat>> formatters;
    auto found = formatters.find(locale);
    if (found == formatters.end()) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale icuLocale = icu::Locale::forLanguageTag(locale, status);
        if (U_FAILURE(status)) icuLocale = icu::Locale::getUS();
        status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createPercentInstance(icuLocale, status));
        if (U_FAILURE(status)) format.reset();
        if (format) {
            format->setMaximumFractionDigits(0);
            format->setRoundingMode(icu::NumberFormat::kRoundHalfUp);
        }
        found = formatters.emplace(locale, std::move(format)).first;
    }
    if (!found->second) {
        return std::to_string(static_cast<long long>(std::isfinite(value) ? std::round(value * 100) : 0)) + "%";
    }
    icu::UnicodeString text;
    found->second->format(value, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace quillar
