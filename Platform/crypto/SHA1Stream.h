#pragma once
// SHA-1 fed piece by piece, for content too large to hold at once (stored PDFs are hashed in chunks).
#include <memory>
#include <string_view>

#include "Platform/crypto/Digest.h"

namespace quillar::platform {

class SHA1Stream {
public:
    SHA1Stream();
    ~SHA1Stream();
    SHA1Stream(const SHA1Stream&) = delete;
    SHA1Stream& operator=(const SHA1Stream&) = delete;

    void update(std::string_view bytes);
    // The digest of everything fed so far; the stream is done afterwards.
    SHA1Digest finish();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

}  // namespace quillar::platform
