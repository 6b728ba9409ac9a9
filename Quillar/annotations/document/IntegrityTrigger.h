#pragma once
// A danger to a paper's annotations that a document reports to the data-protection centre: its store failed to load
// the sidecar, the write guard refused a write, a remote pull was not trusted, or the remote clock runs ahead.
// `hold` turns it into the integrity hold with its kind and reason code.
#include <exception>
#include <optional>
#include <string>
#include <variant>

#include "Quillar/annotations/document/RemotePullDistrust.h"
#include "Quillar/annotations/document/WriteRefusal.h"
#include "Quillar/app/QuillarIntegrityHold.h"

namespace quillar {

struct IntegrityTrigger {
    struct StoreFailure {
        std::exception_ptr error;  // what the annotation store threw while loading
    };
    struct RemoteClockSkew {};

    std::variant<StoreFailure, WriteRefusal, RemotePullDistrust, RemoteClockSkew> cause;

    static IntegrityTrigger storeFailure(std::exception_ptr error) { return {StoreFailure{std::move(error)}}; }
    static IntegrityTrigger writeRefused(WriteRefusal refusal) { return {refusal}; }
    static IntegrityTrigger remoteDistrusted(RemotePullDistrust distrust) { return {distrust}; }
    static IntegrityTrigger remoteClockSkew() { return {RemoteClockSkew{}}; }

    // The hold of this trigger on the file: a store failure is a load failure ("corrupt: " or "unreadable: " with
    // the store's underlying reason for its two read failures, the quarantined copy's name for a corrupt one;
    // "load_failed: " with the description of any other error); the others carry their own reason codes. No title.
    QuillarIntegrityHold hold(const std::string& fileId, TimePoint at) const;
};

}  // namespace quillar
