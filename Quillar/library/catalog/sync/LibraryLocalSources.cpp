#include "Quillar/library/catalog/sync/LibraryLocalSources.h"

#include "Quillar/foundation/text/LocaleText.h"
#include "Quillar/library/import/local/PDFFileStore.h"

namespace quillar {

LibraryLocalSources LibraryLocalSources::live() {
    return LibraryLocalSources{
        [] { return ReadingStateStore::loadAll(); },
        [] { return PDFFileStore::storedFileIds(); },
        [] { return LinkedFilesSettings{}; },
        [] { return Clock::shared().now(); },
        [] { return LocaleText::currentLocale(); },
    };
}

std::shared_ptr<const LibraryLocalSources::States> LibraryLocalSources::loadStates() const {
    if (readingStates)
        if (auto states = readingStates()) return states;
    static const auto empty = std::make_shared<const States>();
    return empty;
}

TimePoint LibraryLocalSources::currentTime() const { return now ? now() : Clock::shared().now(); }

std::string LibraryLocalSources::currentLocale() const { return locale ? locale() : LocaleText::currentLocale(); }

}  // namespace quillar
