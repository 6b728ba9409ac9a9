#include "Quillar/reading/ReadingStateStore.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/reading/DocumentReadingStateJSON.h"

namespace quillar {

namespace {

// A stored map larger than this is not read (2000 states take well under a megabyte).
constexpr std::size_t maximumStoredBytes = 64u << 20;

std::mutex& storeLock() {
    static auto* lock = new std::mutex();
    return *lock;
}

std::shared_ptr<const ReadingStateStore::States>& memoryCopy() {
    static std::shared_ptr<const ReadingStateStore::States> copy;
    return copy;
}

std::string bytesOf(const platform::PropertyData& data) { return std::string(data.bytes.begin(), data.bytes.end()); }

ReadingStateStore::States decodeStored(platform::Defaults& defaults) {
    ReadingStateStore::States states;
    auto data = defaults.dataForKey(ReadingStateStore::statesKey);
    if (!data) return states;
    const std::string bytes = bytesOf(*data);
    JSON json = bytes.size() <= maximumStoredBytes ? JSON::parse(bytes, nullptr, false) : JSON(nullptr);
    if (!json.is_object()) {
        // Nothing here can be read; keep the value so the first save does not lose it for good.
        if (!defaults.contains(ReadingStateStore::unreadableKey))
            defaults.set(ReadingStateStore::unreadableKey, platform::PropertyValue(*data));
        return states;
    }
    for (const auto& [id, entry] : json.items()) {
        try {
            states.emplace(id, readingStateFromJSON(entry));
        } catch (const RecordCodingError&) {
            // Only this entry is lost; the others stay readable.
        }
    }
    return states;
}

void writeStates(const ReadingStateStore::States& states) {
    OrderedJSON json = OrderedJSON::object();
    for (const auto& [id, state] : states) json[id] = readingStateToJSON(state);
    std::string text;
    try {
        text = json.dump(-1, ' ', false, JSON::error_handler_t::strict);
    } catch (const JSON::exception&) {
        return;  // a key that is not UTF-8 cannot be written; the stored value stays as it was
    }
    platform::PropertyData data;
    data.bytes.assign(text.begin(), text.end());
    platform::Defaults::standard().set(ReadingStateStore::statesKey, platform::PropertyValue(std::move(data)));
}

ReadingStateStore::States latest(ReadingStateStore::States states) {
    if (states.size() <= ReadingStateStore::maximumStates) return states;
    std::vector<std::pair<std::string, DocumentReadingState>> pairs(std::make_move_iterator(states.begin()),
                                                                     std::make_move_iterator(states.end()));
    std::nth_element(pairs.begin(), pairs.begin() + ReadingStateStore::maximumStates, pairs.end(),
                     [](const auto& a, const auto& b) { return a.second.updatedAt > b.second.updatedAt; });
    pairs.resize(ReadingStateStore::maximumStates);
    return ReadingStateStore::States(std::make_move_iterator(pairs.begin()), std::make_move_iterator(pairs.end()));
}

void postDidChange() {
    auto post = [] { NotificationCenter::defaultCenter().post(ReadingStateStore::didChangeNotification); };
    if (MainQueue::shared().isCurrent())
        post();
    else
        MainQueue::shared().post(post);
}

}  // namespace

std::shared_ptr<const ReadingStateStore::States> ReadingStateStore::loadAll() {
    std::lock_guard lock(storeLock());
    auto& copy = memoryCopy();
    if (!copy) copy = std::make_shared<const States>(decodeStored(platform::Defaults::standard()));
    return copy;
}

std::optional<DocumentReadingState> ReadingStateStore::state(const std::string& documentID) {
    auto states = loadAll();
    auto found = states->find(documentID);
    if (found == states->end()) return std::nullopt;
    return found->second;
}

void ReadingStateStore::saveAll(States states) {
    auto kept = std::make_shared<const States>(latest(std::move(states)));
    {
        std::lock_guard lock(storeLock());
        memoryCopy() = kept;
        writeStates(*kept);
        auto& defaults = platform::Defaults::standard();
        const std::int64_t revision = std::max<std::int64_t>(0, defaults.integerForKey(revisionKey));
        defaults.setInteger(revisionKey, revision + 1);
    }
    postDidChange();
}

void ReadingStateStore::resetForTesting() {
    std::lock_guard lock(storeLock());
    memoryCopy().reset();
}

}  // namespace quillar
