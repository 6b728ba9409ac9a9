#pragma once
// Renaming papers by template. Its settings are shared with the application's other processes through the
// app-group defaults suite.
#include <string>
#include <system_error>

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

// ---- rename diagnostics
inline constexpr const char* renameMoveFailuresKey = "quillar.rename.diag.moveFailures";
inline constexpr const char* renameScanSkipsKey = "quillar.rename.diag.scanSkips";
// A renamed file could not be moved to its new name: counts it and logs the error's code.
void recordRenameMoveFailure(const std::error_code& error);

}  // namespace quillar
