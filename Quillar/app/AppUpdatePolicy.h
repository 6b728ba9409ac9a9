#pragma once
// The update policy document the account server publishes, and the decision drawn from it.
#include <optional>
#include <string>
#include <string_view>

#include "Quillar/app/AppUpdateInfo.h"
#include "Quillar/foundation/diagnostics/Error.h"

namespace quillar {

struct AppUpdatePolicy {
    // The platform key this application reads and names itself by.
    static constexpr const char* platformKey = "zozudu-macos";

    enum class Kind { none, recommended, required };

    struct Decision {
        Kind kind = Kind::none;
        // The version to offer.
        std::optional<std::string> target;
        // Where to get it.
        std::optional<std::string> url;

        bool operator==(const Decision&) const = default;
        static const Decision& none();
    };

    // Bad JSON (description from the parser) or a document without a "platforms" object ("no platforms").
    class ParseError : public Error {
    public:
        enum class Code { badJSON, noPlatforms };
        ParseError(Code code, std::string description) : Error(std::move(description)), code_(code) {}
        Code code() const noexcept { return code_; }

    private:
        Code code_;
    };

    // The info of the given platform; the empty info when the document has no entry for it. Throws ParseError.
    static AppUpdateInfo parse(std::string_view data, const std::string& platform = platformKey);
};

}  // namespace quillar
