#include "Quillar/papers/PaperRenameService.h"

#include "Platform/defaults/Defaults.h"

namespace quillar {

void PaperRenameService::writeSharedSettings(platform::Defaults* suite, const std::string& templateText,
                                             bool networkLookup, bool asciiOnly) {
    if (!suite) return;
    suite->setString(templateKey, templateText);
    suite->setBool(networkLookupKey, networkLookup);
    suite->setBool(asciiOnlyKey, asciiOnly);
}

}  // namespace quillar
