// A stand-in updater plug-in for tests. Each step is appended to the file named by QUILLAR_FAKE_RENOVIX_MARK, so a
// test can see whether the module was ever loaded (its constructor ran) and what the application called.
// Variants are built from this file: FAKE_ABI_VERSION changes the table's version, FAKE_NULL_CREATE leaves out the
// initialiser, FAKE_NO_PRINCIPAL exports nothing.
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "QuillarRenovix/QuillarRenovixProtocol.h"

#ifndef FAKE_ABI_VERSION
#define FAKE_ABI_VERSION QUILLAR_RENOVIX_ABI_VERSION
#endif

namespace {

void mark(const char* step) {
    const char* file = std::getenv("QUILLAR_FAKE_RENOVIX_MARK");
    if (!file) return;
    if (FILE* out = std::fopen(file, "a")) {
        std::fprintf(out, "%s\n", step);
        std::fclose(out);
    }
}

__attribute__((constructor)) void loaded() { mark("loaded"); }

}  // namespace

struct QuillarRenovixUpdater {
    QuillarRenovixClientProtocol client{};
    bool hasClient = false;
};

namespace {

[[maybe_unused]] QuillarRenovixUpdater* create() {
    mark("create");
    return new QuillarRenovixUpdater;
}

void send(QuillarRenovixUpdater* updater, std::int64_t event, double fraction, const char* text) {
    if (updater->hasClient) updater->client.updater_event(updater->client.context, event, fraction, text);
}

void startUpdate(QuillarRenovixUpdater* updater, const QuillarRenovixClientProtocol* client) {
    mark("start");
    updater->client = *client;
    updater->hasClient = true;
    send(updater, 0, -1, nullptr);
    // The found update is reported from a worker thread, as a real download would.
    std::thread worker([updater] { send(updater, 1, -1, "2.0"); });
    worker.join();
}

void cancelUpdate(QuillarRenovixUpdater* updater) {
    mark("cancel");
    updater->hasClient = false;
}

const QuillarRenovixUpdaterProtocol principal = {
    FAKE_ABI_VERSION,
#ifdef FAKE_NULL_CREATE
    nullptr,
#else
    &create,
#endif
    &startUpdate,
    &cancelUpdate,
};

}  // namespace

#ifndef FAKE_NO_PRINCIPAL
extern "C" __attribute__((visibility("default"))) const QuillarRenovixUpdaterProtocol* quillar_renovix_principal(void) {
    return &principal;
}
#endif
