#pragma once
// Opens another paper of the library from a PDF pane; `completion` runs on the main thread once it is open (or
// could not be).
#include <functional>
#include <string>

namespace quillar {

class PDFPaneLibraryOpener {
public:
    virtual ~PDFPaneLibraryOpener() = default;
    virtual void openLibraryDocument(const std::string& key, std::function<void()> completion) = 0;
};

}  // namespace quillar
