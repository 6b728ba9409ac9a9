#include "Platform/net/CurlErrors.h"

namespace quillar::platform {

NetworkError networkErrorFromCurl(CURLcode code, const char* detail) {
    std::string message = std::string(curl_easy_strerror(code));
    if (detail && *detail) message += ": " + std::string(detail);
    switch (code) {
    case CURLE_URL_MALFORMAT: return {NetworkError::badURL, message};
    case CURLE_UNSUPPORTED_PROTOCOL: return {NetworkError::unsupportedURL, message};
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return {NetworkError::cannotFindHost, message};
    case CURLE_COULDNT_CONNECT: return {NetworkError::cannotConnectToHost, message};
    case CURLE_OPERATION_TIMEDOUT: return {NetworkError::timedOut, message};
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING: return {NetworkError::networkConnectionLost, message};
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return {NetworkError::badServerResponse, message};
    case CURLE_PEER_FAILED_VERIFICATION: return {NetworkError::serverCertificateUntrusted, message};
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE: return {NetworkError::secureConnectionFailed, message};
    case CURLE_WRITE_ERROR: return {NetworkError::cannotWriteToFile, message};
    case CURLE_READ_ERROR:
    case CURLE_ABORTED_BY_CALLBACK: return {NetworkError::cannotOpenFile, message};
    default: return {NetworkError::unknown, message};
    }
}

}  // namespace quillar::platform
