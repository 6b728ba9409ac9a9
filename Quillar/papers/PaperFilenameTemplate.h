#pragma once
// File-name templates for renamed papers.
#include <string>

namespace quillar {

class PaperFilenameTemplate {
public:
    // The default template for a locale identifier ("de-DE", "ja_JP", "ar"): author, year and title in the
    // order and punctuation that suit the locale's language.
    static std::string defaultTemplate(const std::string& localeIdentifier);
};

}  // namespace quillar
