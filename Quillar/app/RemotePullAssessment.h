#pragma once
// The trust check of a pull from the remote library, kept with the data-protection centre whose holds it feeds.
#include <optional>
#include <set>
#include <string>

#include "Quillar/annotations/document/RemotePullDistrust.h"

namespace quillar {

// Given the remote keys a paper has acknowledged and the keys a pull holds: none when nothing was acknowledged or
// nothing acknowledged is missing; emptyPull (with the acknowledged count) when keys are missing from an empty pull;
// suddenDrop (acknowledged and present counts) when, of at least three acknowledged keys, more than half are
// missing; none otherwise.
std::optional<RemotePullDistrust> assessRemotePull(const std::set<std::string>& acknowledged,
                                                   const std::set<std::string>& pulled);

}  // namespace quillar
