#pragma once
// The app's own links into a paper, "quillar-zozudu://open?doc=…&file=…&group=…&page=…&ann=…" (page 1-based), as
// the rows of a notes file carry them. `parse` reads an incoming one back.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Quillar/notes/NoteSource.h"

namespace quillar {

class NotesLink {
public:
    using QueryItems = std::vector<std::pair<std::string, std::string>>;  // percent-decoded, in order

    // The note source of a notes link: scheme "quillar-zozudu" and host "open" (any case) and a non-empty "doc";
    // none for any other URL.
    static std::optional<NoteSource> parse(const std::string& url);
    // The value of the first item with the name; none when there is none or it is empty.
    static std::optional<std::string> queryValue(const std::string& name, const QueryItems& items);
    // The query items of a URL ("a=1&b" gives a=1, b=""); none when the URL has no query.
    static std::optional<QueryItems> queryItems(const std::string& url);
};

}  // namespace quillar
