#pragma once
// The reading text scale is relative to the text-size factor of the user's text-size setting. The reader screen
// sets the factor for the process before it reads or migrates a stored scale.
namespace quillar {

double readingTextSizeFactor();
void setReadingTextSizeFactor(double factor);

// A relative reading scale normalised against the current factor s: non-finite gives 1; otherwise held between
// 0.7 / s and c / s with c = 1.5 s kept within 2.2 and 4; a result within 0.04 of 1 gives 1, any other is rounded
// to two decimals.
double clampReadingTextScale(double scale);

}  // namespace quillar
