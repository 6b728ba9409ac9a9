#include "Quillar/papers/CrossPaperModel.h"

namespace quillar {

std::shared_ptr<CrossPaperModel> CrossPaperModel::shared() {
    static auto model = std::make_shared<CrossPaperModel>();
    return model;
}

std::string CrossPaperModel::title(const std::string&, const std::string& fallback) const { return fallback; }

}  // namespace quillar
