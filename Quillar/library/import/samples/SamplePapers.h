#pragma once
// The papers that come with the app: the welcome paper, stored in the active account's file store and listed in
// the library; the dual-pane demonstration PDF, drawn on demand; and the test that tells their file ids (and those
// of the demo library's drawn papers) from real ones, so that callers skip sync and persistence for them.
#include <cstdint>
#include <optional>
#include <string>

#include "Quillar/library/catalog/records/RemoteDocument.h"

namespace quillar::platform {
class Defaults;
}

namespace quillar {

struct SamplePapers {
    static constexpr const char* welcomeFileID = "sample-quillar-welcome-file";
    static constexpr const char* welcomeDocumentID = "sample-quillar-welcome";
    static constexpr const char* generatedFileID = "sample-generated";
    static constexpr const char* generatedTitle = "Sample";
    static constexpr std::int64_t welcomeTextRevision = 3;

    // The defaults key of the active account's stored welcome revision.
    static std::string welcomeRevisionKey();
    // Makes sure the welcome paper is stored and current, and answers its library entry; none when it cannot be
    // drawn or stored (then the revision is left as it was, so the next call tries again).
    static std::optional<RemoteDocument> installWelcomeSample(platform::Defaults& defaults);
    static RemoteDocument welcomeSampleEntry();
    // The three-page welcome paper; none when nothing could be drawn.
    static std::optional<std::string> welcomeSamplePDF();
    // The demonstration PDF of `pageCount` pages (at least 1); none below 1 or when nothing could be drawn.
    static std::optional<std::string> renderLetterPDF(int pageCount);
};

bool isSampleFileId(const std::optional<std::string>& fileId);

}  // namespace quillar
