#pragma once
// What the library's derived lists read besides the catalogue: the stored reading states, the PDFs stored on this
// device, the linked-files settings, the time and the locale. Live sources in the app, fakes in tests.
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/library/import/linked/LinkedFiles.h"
#include "Quillar/reading/ReadingStateStore.h"

namespace quillar {

struct LibraryLocalSources {
    using States = ReadingStateStore::States;

    std::function<std::shared_ptr<const States>()> readingStates;
    std::function<std::set<std::string>()> storedFileIds;
    std::function<LinkedFilesSettings()> linkedFilesSettings;
    std::function<TimePoint()> now;
    std::function<std::string()> locale;

    // The reading-state store, the PDF file store, no linked-files settings yet, the shared clock and the
    // interface language.
    static LibraryLocalSources live();

    std::shared_ptr<const States> loadStates() const;
    std::set<std::string> loadStoredFileIds() const { return storedFileIds ? storedFileIds() : std::set<std::string>{}; }
    LinkedFilesSettings loadLinkedFilesSettings() const {
        return linkedFilesSettings ? linkedFilesSettings() : LinkedFilesSettings{};
    }
    TimePoint currentTime() const;
    std::string currentLocale() const;
};

}  // namespace quillar
