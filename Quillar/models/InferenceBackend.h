#pragma once
// A sentence-embedding backend: turns texts into vectors of one model. The index upkeep and the embedding searches
// rely only on this; which backends exist (a downloaded local model) is the language-model layer's business.
#include <string>
#include <vector>

namespace quillar {

class InferenceBackend {
public:
    virtual ~InferenceBackend() = default;
    // The id of the model whose vectors this produces; stored with every vector.
    virtual std::string embeddingModelID() const = 0;
    // One vector per text, in the texts' order. Throws when the model cannot embed them.
    virtual std::vector<std::vector<float>> embed(const std::vector<std::string>& texts) = 0;
};

}  // namespace quillar
