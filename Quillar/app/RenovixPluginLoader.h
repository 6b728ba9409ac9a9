#pragma once
// Loads the updater plug-in module, only after its detached Ed25519 signature ("<module>.sig", 64 raw bytes) checks
// out against the build's public key. The checked bytes are copied into a sealed memory file and that file is
// what the dynamic loader maps, so a module changed on disk after the check is never run. A module that loaded stays
// loaded (with its memory file open) for the life of the process.
#include <filesystem>

#include "Platform/crypto/Ed25519.h"
#include "QuillarRenovix/QuillarRenovixProtocol.h"

namespace quillar {

struct RenovixPlugin {
    const QuillarRenovixUpdaterProtocol* principal = nullptr;
    QuillarRenovixUpdater* updater = nullptr;
};

class RenovixPluginLoader {
public:
    // Modules larger than this are refused unread.
    static constexpr std::uintmax_t maximumModuleBytes = 256u << 20;

    // Throws RenovixPluginUnavailable: no file (notInPlugIns); no valid signature, a module the loader refuses or
    // without the principal function (didNotLoad); another ABI version or a table without its functions, or no
    // updater made (lacksProtocol).
    static RenovixPlugin load(const std::filesystem::path& module, const platform::Ed25519PublicKey& key);
};

}  // namespace quillar
