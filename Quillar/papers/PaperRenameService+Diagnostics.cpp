// The counters and log lines that the rename diagnostics summarise.
#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/papers/PaperRenameService.h"

namespace quillar {

void recordRenameMoveFailure(const std::error_code& error) {
    auto& defaults = platform::Defaults::standard();
    defaults.setInteger(renameMoveFailuresKey, defaults.integerForKey(renameMoveFailuresKey) + 1);
    DiagnosticsLog::appendFailure("rename", "move failed", "code=" + std::to_string(error.value()));
}

}  // namespace quillar
