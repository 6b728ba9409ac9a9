#pragma once
#include <stdexcept>
#include <string>

namespace quillar::platform {

// A file-system operation failed; the message names the path and the system's reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace quillar::platform
