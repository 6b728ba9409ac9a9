#pragma once
// What the library asks of the cross-paper analysis: the title it knows for a stored paper. Until the analysis
// keeps titles of its own, every paper gets the caller's fallback.
#include <memory>
#include <string>

namespace quillar {

class CrossPaperModel {
public:
    virtual ~CrossPaperModel() = default;
    static std::shared_ptr<CrossPaperModel> shared();

    // The known title of the paper, trimmed and not empty; else `fallback`.
    virtual std::string title(const std::string& fileId, const std::string& fallback) const;
};

}  // namespace quillar
