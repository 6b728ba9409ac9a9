#pragma once
// A transport failure of the network layer. Codes follow the URL-error numbering the rest of the system reports
// (cancelled is -999), so logs and signals keep their meaning.
#include <stdexcept>
#include <string>

namespace quillar::platform {

class NetworkError : public std::runtime_error {
public:
    enum Code : int {
        unknown = -1,
        cancelled = -999,
        badURL = -1000,
        timedOut = -1001,
        unsupportedURL = -1002,
        cannotFindHost = -1003,
        cannotConnectToHost = -1004,
        networkConnectionLost = -1005,
        httpTooManyRedirects = -1007,
        notConnectedToInternet = -1009,
        badServerResponse = -1011,
        fileDoesNotExist = -1100,
        dataLengthExceedsMaximum = -1103,
        secureConnectionFailed = -1200,
        serverCertificateUntrusted = -1202,
        cannotCreateFile = -3000,
        cannotOpenFile = -3001,
        cannotWriteToFile = -3003,
    };

    NetworkError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

}  // namespace quillar::platform
