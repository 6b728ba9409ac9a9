#pragma once
// Where structure envelopes go when they are no longer current (written by another estimator or normaliser, or
// unreadable): the structure store hands them over here instead of overwriting or deleting them, so that ink
// anchored to their blocks can still be re-anchored later.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace quillar {

class StaleStructureStore {
public:
    struct Outcome {
        enum class Kind { reduced, alreadyKept, movedRaw, nothingThere, failed };
        Kind kind = Kind::nothingThere;
        std::optional<std::filesystem::path> location;  // reduced, alreadyKept, movedRaw

        static Outcome failed() { return {Kind::failed, std::nullopt}; }
        bool operator==(const Outcome&) const = default;
    };

    // The versions and content stamp of an envelope, each absent when missing or not of its type.
    struct Header {
        std::optional<std::int64_t> schemaVersion;
        std::optional<std::int64_t> estimatorVersion;
        std::optional<std::int64_t> normalizerVersion;
        std::optional<std::string> contentSha1;
    };

    virtual ~StaleStructureStore() = default;

    // Keeps what it can of the envelope in "ast-stale" beside the envelope's folder and removes it there. `failed`
    // means the file stays where it is (and its path is then held). `expectedBytes` are the bytes the caller has just
    // read, when it has read them; a file that no longer holds them is `nothingThere`. Never throws.
    virtual Outcome migrate(const std::filesystem::path& envelope, const std::optional<std::string>& expectedBytes) = 0;

    // The process-wide store.
    static StaleStructureStore& shared();
    static void setSharedForTesting(std::shared_ptr<StaleStructureStore> store);

    // Paths of envelopes that could not be kept: for the rest of the process nothing reads or writes over them.
    // Each call takes the held-paths lock for the set operation only.
    static bool isHeld(const std::filesystem::path& envelope);
    static void hold(const std::filesystem::path& envelope);
    static void release(const std::filesystem::path& envelope);
    static void releaseAllForTesting();

    // The absolute, lexically normal form of a path: the key of the held set.
    static std::string standardizedPath(const std::filesystem::path& path);
    // The header of an envelope's bytes; every field absent when the bytes are no JSON object.
    static Header decodeHeader(std::string_view bytes);
    // The folder that keeps stale envelopes of a structure folder: "ast-stale" beside it.
    static std::filesystem::path staleFolder(const std::filesystem::path& envelope);
};

// Keeps a stale envelope whole: moves it into the stale folder as "<content sha1>.e<estimator version>.raw.json"
// ("x" for a missing version, the file's own name when the header has no 40-digit hex stamp; ".2" to ".999" before
// ".raw.json" for further copies, and an identical copy already there is reused). An envelope it cannot move is held
// in place.
class RawStaleStructureStore final : public StaleStructureStore {
public:
    Outcome migrate(const std::filesystem::path& envelope, const std::optional<std::string>& expectedBytes) override;
};

}  // namespace quillar
