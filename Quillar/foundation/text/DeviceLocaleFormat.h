#pragma once
// Numbers and dates written in the device's regional format (not the interface language): grouped decimal
// integers and medium-date, short-time stamps. The formatters are made once per locale and thread.
#include <cstdint>
#include <string>

#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar::DeviceLocaleFormat {

// The device's regional format locale ("de-DE").
std::string currentLocale();

// The integer with the locale's grouping separators; the plain digits when the locale gives no text.
std::string groupedInteger(std::int64_t value, const std::string& locale);
// The date in the locale's medium date style and short time style, in the device's time zone.
std::string mediumDateShortTime(TimePoint date, const std::string& locale);
// The date alone in the locale's medium (abbreviated) date style, in the device's time zone.
std::string mediumDate(TimePoint date, const std::string& locale);

}  // namespace quillar::DeviceLocaleFormat
