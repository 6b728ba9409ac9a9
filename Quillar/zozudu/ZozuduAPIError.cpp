#include "Quillar/zozudu/ZozuduAPIError.h"

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

ZozuduAPIError ZozuduAPIError::httpError(int statusCode, std::optional<std::string> body) {
    auto description = L10nCatalog::formattedText("zozudu.error.http_status", {std::int64_t(statusCode)});
    return ZozuduAPIError(Code::httpError, std::move(description), statusCode, std::move(body));
}

}  // namespace quillar
