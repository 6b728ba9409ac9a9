#pragma once
// What the library asks of the reader screen while it opens a paper: that a reader route was appended, the open
// trace, stopping the PDF view's warm-up once an open has begun, and the soft-dark prewarm of the paper being
// opened. Until the reader screen exists the shared host shows nothing and logs each appended route; tests install
// a recording one.
#include <filesystem>
#include <memory>
#include <string>

namespace quillar {

class ReaderScreenHost {
public:
    virtual ~ReaderScreenHost() = default;

    // A reader route was appended; the path now has `depth` routes.
    virtual void routeAppended(int depth);
    // The open trace: a new trace under the label, and a step of it.
    virtual void openTraceBegin(const std::string& /*label*/) {}
    virtual void openTraceStep(const std::string& /*label*/) {}
    // A warm-up of the PDF view that has not run yet skips its work.
    virtual void suppressWarmUp() {}
    // Opens the paper's soft-dark documents and, with darkened pages, renders the start page ahead. Called on a
    // worker thread; best effort, nothing waits for it.
    virtual void prewarmSoftDark(const std::string& /*fileId*/, const std::filesystem::path& /*pdf*/,
                                 bool /*darkened*/, int /*startPage*/) {}

    // The application's host (the inert one until a reader screen is installed).
    static std::shared_ptr<ReaderScreenHost> shared();
    static void setShared(std::shared_ptr<ReaderScreenHost> host);
};

}  // namespace quillar
