#include "Quillar/ink/pencil/PencilTraceHook.h"

namespace quillar {

namespace {
std::shared_ptr<PencilTraceHook>& installedHook() {
    static std::shared_ptr<PencilTraceHook> hook = std::make_shared<PencilTraceHook>();
    return hook;
}
}  // namespace

PencilTraceHook& PencilTraceHook::shared() { return *installedHook(); }

void PencilTraceHook::install(std::shared_ptr<PencilTraceHook> hook) {
    installedHook() = hook ? std::move(hook) : std::make_shared<PencilTraceHook>();
}

}  // namespace quillar
