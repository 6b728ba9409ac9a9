#pragma once
// libcurl's result codes as the network layer's errors.
#include <curl/curl.h>

#include "Platform/net/NetworkError.h"

namespace quillar::platform {

// The error for a failed transfer; detail (libcurl's error buffer) is added to the message when given.
NetworkError networkErrorFromCurl(CURLcode code, const char* detail);

}  // namespace quillar::platform
