#include "Quillar/foundation/L10nCatalog.h"

#include <map>
#include <mutex>

#include "Platform/files/AppFolders.h"
#include "Platform/files/AtomicFile.h"

namespace quillar {

namespace {

// Reads "key" = "value"; lines of an English strings table (interim: English only).
std::map<std::string, std::string> readStrings(const std::string& text) {
    std::map<std::string, std::string> table;
    std::size_t i = 0;
    auto readQuoted = [&](std::string& out) -> bool {
        while (i < text.size() && text[i] != '"') ++i;
        if (i >= text.size()) return false;
        ++i;
        while (i < text.size() && text[i] != '"') {
            if (text[i] == '\\' && i + 1 < text.size()) {
                char e = text[++i];
                out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            } else {
                out += text[i];
            }
            ++i;
        }
        ++i;
        return true;
    };
    for (;;) {
        std::string key, value;
        if (!readQuoted(key) || !readQuoted(value)) break;
        table[key] = value;
    }
    return table;
}

const std::map<std::string, std::string>& englishTable() {
    static std::once_flag once;
    static std::map<std::string, std::string> table;
    std::call_once(once, [] {
        try {
            auto bytes = platform::readFileIfExists(platform::AppFolders::resources() / "en.lproj" / "Localizable.strings");
            if (bytes) table = readStrings(*bytes);
        } catch (...) {
        }
    });
    return table;
}

}  // namespace

std::string L10nCatalog::localizedText(const std::string& key) {
    const auto& table = englishTable();
    auto it = table.find(key);
    return it == table.end() ? key : it->second;
}

std::string L10nCatalog::formattedText(const std::string& key, const std::vector<FormatArgument>& arguments) {
    std::string format = localizedText(key), out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        std::size_t j = i + 1;
        if (format[j] == '%') {
            out += '%';
            i = j;
            continue;
        }
        while (j < format.size() && std::string("lhqz").find(format[j]) != std::string::npos) ++j;
        if (j >= format.size() || next >= arguments.size()) break;
        const auto& a = arguments[next++];
        if (auto s = std::get_if<std::string>(&a)) out += *s;
        else if (auto n = std::get_if<std::int64_t>(&a)) out += std::to_string(*n);
        else out += std::to_string(std::get<double>(a));
        i = j;
    }
    return out;
}

}  // namespace quillar
