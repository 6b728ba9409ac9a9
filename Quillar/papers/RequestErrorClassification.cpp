#include "Quillar/papers/RequestErrorClassification.h"

#include "Platform/net/NetworkError.h"
#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/zozudu/ZozuduAPIError.h"

namespace quillar {

namespace {

RequestErrorClass classifyNetworkCode(int code) {
    using platform::NetworkError;
    switch (code) {
        case NetworkError::notConnectedToInternet:
        case -1018:  // international roaming off
        case -1020:  // data not allowed
            return RequestErrorClass::offline;
        case NetworkError::cancelled:
            return RequestErrorClass::cancelled;
        default:
            return RequestErrorClass::transient;
    }
}

bool isCancellation(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

RequestErrorClass classifyHTTPStatus(int status) {
    if (status == 408 || (status >= 500 && status <= 599)) return RequestErrorClass::transient;
    return RequestErrorClass::permanent;
}

RequestErrorClass classifyZozudu(const ZozuduAPIError& error) {
    using Code = ZozuduAPIError::Code;
    switch (error.code()) {
        case Code::httpError:
            return classifyHTTPStatus(error.statusCode());
        case Code::rateLimited:
        case Code::serviceUnavailable:
        case Code::keychainLocked:
            return RequestErrorClass::transient;
        case Code::networkError:
            if (isCancellation(error.underlying())) return RequestErrorClass::cancelled;
            return classifyURLError(error.underlying());
        default:
            return RequestErrorClass::permanent;
    }
}

}  // namespace

RequestErrorClass classifyURLError(const std::exception_ptr& error) {
    if (!error) return RequestErrorClass::transient;
    try {
        std::rethrow_exception(error);
    } catch (const platform::NetworkError& networkError) {
        return classifyNetworkCode(networkError.code());
    } catch (...) {
        return RequestErrorClass::transient;
    }
}

RequestErrorClass classifyRequestError(const std::exception_ptr& error) {
    if (!error) return RequestErrorClass::permanent;
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return RequestErrorClass::cancelled;
    } catch (const ZozuduAPIError& zozudu) {
        return classifyZozudu(zozudu);
    } catch (const platform::NetworkError& networkError) {
        return classifyNetworkCode(networkError.code());
    } catch (...) {
        return RequestErrorClass::permanent;
    }
}

}  // namespace quillar
