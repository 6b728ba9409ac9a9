#pragma once
// Sorts the error a network request ended with, so that every caller judges failures alike: callers treat
// offline and transient as temporary and give up on permanent.
#include <cstdint>
#include <exception>

namespace quillar {

enum class RequestErrorClass : std::uint8_t { cancelled = 0, offline = 1, transient = 2, permanent = 3 };

// Any error; a pure function, callable from any thread.
RequestErrorClass classifyRequestError(const std::exception_ptr& error);
// A transport error of the network layer by its code; an error from elsewhere counts as transient.
RequestErrorClass classifyURLError(const std::exception_ptr& error);

}  // namespace quillar
