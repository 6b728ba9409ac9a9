#pragma once
// The JSON form of a defaults-backed table whose entry is a field record: one object, a member per key holding the
// entry's fields. Any entry that does not decode makes the whole table unreadable. Include from .cpp files only.
#include <string>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/records/RecordJSON.h"
#include "Quillar/sync/QuillarDefaultsBackedTable.h"

namespace quillar {

// A stored table larger than this is not one of the backup's ledgers (their bounds keep them far smaller).
inline constexpr std::size_t maximumDefaultsTableBytes = 16 << 20;

template <FieldRecord Entry>
typename QuillarDefaultsBackedTable<Entry>::Coding defaultsTableRecordCoding(std::string defaultsKey) {
    using Table = typename QuillarDefaultsBackedTable<Entry>::Table;
    typename QuillarDefaultsBackedTable<Entry>::Coding coding;
    coding.decode = [defaultsKey](const std::vector<std::uint8_t>& bytes) -> std::optional<Table> {
        try {
            if (bytes.size() > maximumDefaultsTableBytes) throw std::length_error("stored table too large");
            const auto json = JSON::parse(bytes.begin(), bytes.end());
            if (!json.is_object()) throw std::invalid_argument("stored table is not an object");
            Table table;
            for (const auto& [key, value] : json.items()) {
                Entry entry{};
                decodeRecordValue(value, entry, CodingPath().child(key));
                table.emplace(key, std::move(entry));
            }
            return table;
        } catch (const std::exception& error) {
            // Read as empty; the next save replaces the stored value.
            DiagnosticsLog::appendFailure("backup", "unreadable " + defaultsKey, error.what());
            return std::nullopt;
        }
    };
    coding.encode = [defaultsKey](const Table& table) -> std::optional<std::string> {
        try {
            OrderedJSON json = OrderedJSON::object();
            for (const auto& [key, entry] : table) json[key] = encodeRecordValue(entry, CodingPath().child(key));
            return json.dump();
        } catch (const std::exception& error) {
            DiagnosticsLog::appendFailure("backup", "encode " + defaultsKey, error.what());
            return std::nullopt;
        }
    };
    return coding;
}

}  // namespace quillar
