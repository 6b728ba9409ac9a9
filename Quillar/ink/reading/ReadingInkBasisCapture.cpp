#include "Quillar/ink/reading/ReadingInkBasisCapture.h"

#include <mutex>

namespace quillar {

namespace {
std::mutex& lock() {
    static std::mutex mutex;
    return mutex;
}
ReadingInkBasisCapture::Function& slot() {
    static ReadingInkBasisCapture::Function function;
    return function;
}
}  // namespace

void ReadingInkBasisCapture::install(Function function) {
    std::lock_guard guard(lock());
    slot() = std::move(function);
}

ReadingInkBasisCapture::Output ReadingInkBasisCapture::capture(const Input& input) {
    Function function;
    {
        std::lock_guard guard(lock());
        function = slot();
    }
    if (!function) return {};
    return function(input);
}

}  // namespace quillar
