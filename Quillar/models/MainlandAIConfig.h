#pragma once
// The mainland AI configuration that the update policy carries. Until the language-model providers read its
// members, the configuration keeps the policy member's JSON text (compact form) as it came.
#include <optional>
#include <string>

namespace quillar {

struct MainlandAIConfig {
    // The member's JSON object, written compactly.
    std::string json;

    bool operator==(const MainlandAIConfig&) const = default;

    // The configuration of a member given as compact JSON text; none unless the text is a JSON object.
    static std::optional<MainlandAIConfig> parse(const std::optional<std::string>& compactJSON) {
        if (!compactJSON || compactJSON->empty() || compactJSON->front() != '{') return std::nullopt;
        return MainlandAIConfig{*compactJSON};
    }
};

}  // namespace quillar
