#pragma once
// What the application start needs of the client of translation hosts on the local network: the paired host, if
// any, and the stored key text of that host. Until that client is built in, no host is ever paired.
#include <memory>
#include <optional>
#include <string>

namespace quillar {

struct PairedTranslationHost {
    std::string id;
    std::string name;
};

class TranslationHostClientAPI {
public:
    virtual ~TranslationHostClientAPI() = default;
    virtual std::optional<PairedTranslationHost> paired() const = 0;
    // The stored key text (Base64) of the paired host; none when nothing is stored.
    virtual std::optional<std::string> storedKeyText() const = 0;

    static std::shared_ptr<TranslationHostClientAPI> shared();
    // Installs a client; with none, the unpaired default again.
    static void install(std::shared_ptr<TranslationHostClientAPI> client);
};

class UnpairedTranslationHostClient final : public TranslationHostClientAPI {
public:
    std::optional<PairedTranslationHost> paired() const override { return std::nullopt; }
    std::optional<std::string> storedKeyText() const override { return std::nullopt; }
};

}  // namespace quillar
