#pragma once
// A plug-in folder for the updater host's tests: a stand-in module copied in as plugins/libQuillarRenovix.so and
// signed with a key made for the test, plus the lines the host wrote to the system log.
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/desktop/SystemLog.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {

class TestSigningKey {
public:
    TestSigningKey() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free) {}

    // The public key in base64, as the build value holds it.
    std::string publicKeyBase64() const {
        unsigned char raw[32];
        std::size_t length = sizeof raw;
        EVP_PKEY_get_raw_public_key(key_.get(), raw, &length);
        unsigned char encoded[64] = {};
        int n = EVP_EncodeBlock(encoded, raw, int(length));
        return std::string(reinterpret_cast<char*>(encoded), std::size_t(n));
    }

    std::string sign(const std::string& message) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get());
        unsigned char signature[64];
        std::size_t length = sizeof signature;
        EVP_DigestSign(context.get(), signature, &length, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size());
        return std::string(reinterpret_cast<char*>(signature), length);
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
};

inline std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

struct PluginFolder {
    TemporaryFolder folder;
    TestSigningKey key;
    std::filesystem::path module = folder / "plugins" / "libQuillarRenovix.so";
    std::filesystem::path marks = folder / "marks.txt";

    // Copies the built stand-in in; signs it unless told not to.
    explicit PluginFolder(const char* builtModule, bool signIt = true) {
        std::filesystem::create_directories(module.parent_path());
        std::filesystem::copy_file(builtModule, module);
        if (signIt) writeAll(module.string() + ".sig", key.sign(readAll(module)));
        ::setenv("QUILLAR_FAKE_RENOVIX_MARK", marks.c_str(), 1);
    }
    ~PluginFolder() { ::unsetenv("QUILLAR_FAKE_RENOVIX_MARK"); }

    // The steps the stand-in recorded ("loaded", "create", "start", "cancel").
    std::vector<std::string> steps() const {
        std::vector<std::string> lines;
        std::ifstream in(marks);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

class SystemLogCapture {
public:
    SystemLogCapture() {
        platform::SystemLog::setSinkForTesting([this](const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~SystemLogCapture() { platform::SystemLog::setSinkForTesting(nullptr); }
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace quillar::test
