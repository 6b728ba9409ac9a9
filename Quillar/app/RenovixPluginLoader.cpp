#include "Quillar/app/RenovixPluginLoader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "Quillar/app/RenovixPluginUnavailable.h"

namespace quillar {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

[[noreturn]] void fail(const char* detail) { throw RenovixPluginUnavailable(detail); }

// The whole regular file behind fd, at most `limit` bytes; none when it is not a regular file or larger.
std::optional<std::string> readBounded(int fd, std::uintmax_t limit) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || std::uintmax_t(info.st_size) > limit) return std::nullopt;
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        bytes.append(buffer, std::size_t(n));
        if (bytes.size() > limit) return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> readSignature(const std::filesystem::path& file) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return std::nullopt;
    return readBounded(fd.get(), 64);
}

// A sealed, read-only memory file holding exactly the checked bytes.
int sealedCopy(const std::string& bytes) {
    int fd = ::memfd_create("QuillarRenovix", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return -1;
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        written += std::size_t(n);
    }
    if (::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

RenovixPlugin RenovixPluginLoader::load(const std::filesystem::path& module, const platform::Ed25519PublicKey& key) {
    FileDescriptor file(::open(module.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) fail(RenovixPluginUnavailable::notInPlugIns);
        fail(RenovixPluginUnavailable::didNotLoad);
    }
    auto bytes = readBounded(file.get(), maximumModuleBytes);
    auto signature = readSignature(std::filesystem::path(module.string() + ".sig"));
    if (!bytes || !signature || !platform::verifyEd25519(key, *bytes, *signature)) {
        fail(RenovixPluginUnavailable::didNotLoad);
    }
    const int copy = sealedCopy(*bytes);
    if (copy < 0) fail(RenovixPluginUnavailable::didNotLoad);
    const std::string path = "/proc/self/fd/" + std::to_string(copy);
    // Kept for the life of the process: the updater and its callbacks live in it. Its memory file stays open too:
    // the loader knows modules by name, and a reused descriptor number would hand back the earlier module.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        ::close(copy);
        fail(RenovixPluginUnavailable::didNotLoad);
    }
    auto principalFunction =
        reinterpret_cast<QuillarRenovixPrincipalFunction>(::dlsym(handle, QUILLAR_RENOVIX_PRINCIPAL_SYMBOL));
    if (!principalFunction) fail(RenovixPluginUnavailable::didNotLoad);
    const QuillarRenovixUpdaterProtocol* principal = principalFunction();
    if (!principal || principal->abi_version != QUILLAR_RENOVIX_ABI_VERSION || !principal->create ||
        !principal->start_update_with_client || !principal->cancel_update) {
        fail(RenovixPluginUnavailable::lacksProtocol);
    }
    QuillarRenovixUpdater* updater = principal->create();
    if (!updater) fail(RenovixPluginUnavailable::lacksProtocol);
    return RenovixPlugin{principal, updater};
}

}  // namespace quillar
