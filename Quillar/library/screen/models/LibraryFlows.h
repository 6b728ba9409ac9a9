#pragma once
// The library screen's own operations over its state (LibraryScreenModel): navigation and the reader route,
// opening papers, open failures, cross-paper hits, adding PDFs, the watch folder, removal, search, key commands,
// menus, hints and sheets, a source file for each group (LibraryFlows+<Group>.cpp). Main thread only; waits go
// through the main queue holding a guarded pointer to the screen, so a screen gone in the meantime stops them.
#include <QPointer>
#include <memory>

#include "Quillar/library/models/LibraryScreenFlows.h"

namespace quillar {

class LibraryScreenModel;

class LibraryFlows : public LibraryScreenFlows {
public:
    // What the flows call beyond the screen; each is the application's shared one (or an inert stand-in) when none.
    struct Services {};

    explicit LibraryFlows(LibraryScreenModel& screen, Services services = {});
    ~LibraryFlows() override;

    // ---- search, hints, what's new, samples
    void scheduleLibraryHints() override;

protected:
    LibraryScreenModel* screen() const { return screen_.data(); }
    const Services& services() const { return services_; }

private:
    QPointer<LibraryScreenModel> screen_;
    Services services_;
};

}  // namespace quillar
