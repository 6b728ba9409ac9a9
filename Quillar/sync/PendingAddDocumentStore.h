#pragma once
// The one PDF add that has made its parent item but not finished, kept in the user defaults under six keys so that
// a later add of the same file can resume an interrupted WebDAV upload, or the library can remove what a failed
// add left behind. Reading never fails: missing or malformed keys read as none.
#include <cstdint>
#include <optional>
#include <string>

#include "Platform/defaults/Defaults.h"
#include "Quillar/sync/ZozuduPDFAddStage.h"

namespace quillar {

class PendingAddDocumentStore {
public:
    static constexpr const char* idKey = "lexomir.pendingAddDocumentID";
    static constexpr const char* groupIDKey = "lexomir.pendingAddDocumentGroupID";
    static constexpr const char* attachmentKeyKey = "lexomir.pendingAddAttachmentKey";
    static constexpr const char* stageKey = "lexomir.pendingAddStage";
    static constexpr const char* md5Key = "lexomir.pendingAddMD5";
    static constexpr const char* mtimeKey = "lexomir.pendingAddMtime";

    struct Pending {
        std::string id;  // the new parent item's key
        std::optional<std::string> groupID;
        std::optional<std::string> attachmentKey;
        std::optional<ZozuduPDFAddStage> stage;  // the last WebDAV stage that began
        std::optional<std::string> md5;
        std::optional<std::int64_t> mtime;

        bool operator==(const Pending&) const = default;
    };

    // Where a WebDAV add of the same file into the same library can pick up.
    struct ResumePoint {
        std::string documentID;
        std::string attachmentKey;
        ZozuduPDFAddStage stage;
        std::int64_t mtime;

        bool operator==(const ResumePoint&) const = default;
    };

    static std::optional<Pending> load(const platform::Defaults& defaults = platform::Defaults::standard());
    // None, or a record with an empty id, removes every key; absent or empty fields remove their key.
    static void save(const std::optional<Pending>& pending,
                     platform::Defaults& defaults = platform::Defaults::standard());
    // Records that `stage` began for the add of `documentID`, when the stored record is that add and has an
    // attachment key; otherwise nothing changes.
    static void markStage(ZozuduPDFAddStage stage, const std::string& documentID,
                          platform::Defaults& defaults = platform::Defaults::standard());
    // The stored record's resume facts, only for the same file (MD5s agree once normalised, or neither is one) in
    // the same library, with an attachment key, a WebDAV stage and an mtime.
    static std::optional<ResumePoint> resumePoint(const std::optional<std::string>& md5,
                                                  const std::optional<std::string>& groupID,
                                                  const std::optional<Pending>& pending);
};

}  // namespace quillar
