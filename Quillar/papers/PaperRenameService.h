#pragma once
// Renaming papers by template. Its settings are shared with the application's other processes through the
// app-group defaults suite.
#include <string>

namespace quillar {

namespace platform {
class Defaults;
}

class PaperRenameService {
public:
    static constexpr const char* appGroupSuite = "group.com.quillar.zozudu";
    static constexpr const char* templateKey = "quillar.rename.template";
    static constexpr const char* networkLookupKey = "quillar.rename.networkLookup";
    static constexpr const char* asciiOnlyKey = "quillar.rename.asciiOnly";

    // Writes the three rename settings into the suite; does nothing without one.
    static void writeSharedSettings(platform::Defaults* suite, const std::string& templateText, bool networkLookup,
                                    bool asciiOnly);
};

}  // namespace quillar
