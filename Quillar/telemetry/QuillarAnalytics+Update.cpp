#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

namespace {

const char* promptLevelName(QuillarAnalytics::UpdatePromptLevel level) {
    return level == QuillarAnalytics::UpdatePromptLevel::required ? "required" : "recommended";
}

const char* promptActionName(QuillarAnalytics::UpdatePromptAction action) {
    switch (action) {
    case QuillarAnalytics::UpdatePromptAction::update: return "update";
    case QuillarAnalytics::UpdatePromptAction::later: return "later";
    case QuillarAnalytics::UpdatePromptAction::quit: return "quit";
    case QuillarAnalytics::UpdatePromptAction::dismissed: return "dismissed";
    }
    return "update";
}

}  // namespace

void QuillarAnalytics::trackUpdatePrompted(UpdatePromptLevel level, UpdatePromptAction action) {
    trackSignal("Update.prompted", {{"level", promptLevelName(level)}, {"action", promptActionName(action)}});
}

}  // namespace quillar
