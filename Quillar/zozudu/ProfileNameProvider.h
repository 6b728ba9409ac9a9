#pragma once
// What the profile directory asks of the Zozudu provider: the display name of a profile id.
#include <string>
#include <utility>

namespace quillar {

class ProfileNameProvider {
public:
    virtual ~ProfileNameProvider() = default;
    // Answers (the id, its display name); may block on the network and may throw. Called from worker threads,
    // several at once.
    virtual std::pair<std::string, std::string> profileName(const std::string& profileID) = 0;
};

}  // namespace quillar
