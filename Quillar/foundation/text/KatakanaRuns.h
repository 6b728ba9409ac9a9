#pragma once
// Keeps short katakana words whole when text wraps: runs of 2 to 12 katakana characters get a WORD JOINER (U+2060)
// between their characters; longer runs may still wrap inside. Characters are grapheme clusters; one counts as
// katakana only when every scalar in it is katakana (so a letter with a combining sound mark ends the run).
#include <string>

namespace quillar {

bool containsKatakana(const std::string& text);
std::string joinKatakanaRuns(const std::string& text);

}  // namespace quillar
