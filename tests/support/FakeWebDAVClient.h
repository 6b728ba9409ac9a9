#pragma once
// A WebDAV client that records the paths it is asked to delete and can be made to fail.
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "Quillar/sync/webdav/WebDAVClient.h"

namespace quillar::test {

class FakeWebDAVClient final : public WebDAVClient {
public:
    std::exception_ptr deleteFailure;

    void deleteFile(const std::string& path, std::stop_token) override {
        std::lock_guard lock(mutex_);
        deleted_.push_back(path);
        if (deleteFailure) std::rethrow_exception(deleteFailure);
    }
    std::vector<std::string> deleted() const {
        std::lock_guard lock(mutex_);
        return deleted_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> deleted_;
};

}  // namespace quillar::test
