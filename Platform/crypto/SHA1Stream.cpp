#include "Platform/crypto/SHA1Stream.h"

#include <openssl/evp.h>

#include <new>
#include <stdexcept>

namespace quillar::platform {

struct SHA1Stream::Context {
    EVP_MD_CTX* md = nullptr;
    ~Context() { EVP_MD_CTX_free(md); }
};

SHA1Stream::SHA1Stream() : context_(std::make_unique<Context>()) {
    context_->md = EVP_MD_CTX_new();
    if (!context_->md || EVP_DigestInit_ex(context_->md, EVP_sha1(), nullptr) != 1) throw std::bad_alloc();
}

SHA1Stream::~SHA1Stream() = default;

void SHA1Stream::update(std::string_view bytes) {
    if (!context_->md) throw std::logic_error("SHA1Stream used after finish");
    if (EVP_DigestUpdate(context_->md, bytes.data(), bytes.size()) != 1) throw std::bad_alloc();
}

SHA1Digest SHA1Stream::finish() {
    if (!context_->md) throw std::logic_error("SHA1Stream used after finish");
    SHA1Digest out{};
    unsigned int length = 0;
    const bool ok = EVP_DigestFinal_ex(context_->md, out.data(), &length) == 1 && length == out.size();
    EVP_MD_CTX_free(context_->md);
    context_->md = nullptr;
    if (!ok) throw std::bad_alloc();
    return out;
}

}  // namespace quillar::platform
