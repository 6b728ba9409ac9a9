#pragma once
// The reading text scale is relative to the text-size factor of the user's text-size setting. The reader screen
// sets the factor for the process before it reads or migrates a stored scale.
#include <string>

namespace quillar {

double readingTextSizeFactor();
void setReadingTextSizeFactor(double factor);

// A relative reading scale normalised against the current factor s: non-finite gives 1; otherwise held between
// 0.7 / s and c / s with c = 1.5 s kept within 2.2 and 4; a result within 0.04 of 1 gives 1, any other is rounded
// to two decimals.
double clampReadingTextScale(double scale);

// The relative scale of an effective one (the scale the reader sees): a non-finite x counts as 1, it is held
// between 0.7 and c, divided by s and then normalised as above.
double readingTextScaleFromEffective(double effectiveScale);

// An effective scale held between 0.7 and c (a non-finite one counts as 1), snapped to the effective scale of
// relative 1 when within 0.04 × s of it, otherwise rounded to two decimals.
double snapEffectiveReadingTextScale(double effectiveScale);

// The value as a whole percentage (1.25 → "125 %" or "125%", as the locale writes it), for the text-size controls.
// Without a locale, the interface language's.
std::string formattedPercent(double value);
std::string formattedPercent(double value, const std::string& locale);

}  // namespace quillar
