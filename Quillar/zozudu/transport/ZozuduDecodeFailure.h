#pragma once
// Why a Zozudu answer did not decode, without any of the answer's text: the decoder's error id and, for a syntax
// error, the byte offset. Decode functions throw it so that logs never carry library content.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace quillar {

class ZozuduDecodeFailure : public std::runtime_error {
public:
    ZozuduDecodeFailure(int id, std::optional<std::size_t> byte)
        : std::runtime_error(describe(id, byte)), id_(id), byte_(byte) {}

    int id() const { return id_; }
    const std::optional<std::size_t>& byte() const { return byte_; }

    // "JSON error <id>" and, when known, " at byte <offset>".
    static std::string describe(int id, std::optional<std::size_t> byte) {
        std::string text = "JSON error " + std::to_string(id);
        if (byte) text += " at byte " + std::to_string(*byte);
        return text;
    }

private:
    int id_;
    std::optional<std::size_t> byte_;
};

}  // namespace quillar
