#pragma once
// The base of every area's error type. An area error carries its own code enum and builds its message
// (the localized description) from the text catalogue when it is made.
#include <exception>
#include <string>

namespace quillar {

class Error : public std::exception {
public:
    explicit Error(std::string localizedDescription) : description_(std::move(localizedDescription)) {}
    const char* what() const noexcept override { return description_.c_str(); }
    const std::string& localizedDescription() const noexcept { return description_; }

private:
    std::string description_;
};

}  // namespace quillar
