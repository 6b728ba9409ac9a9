#include "Quillar/help/models/HintCenter.h"

#include <QPointer>
#include <algorithm>
#include <set>
#include <vector>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

namespace {

platform::Defaults& store() { return platform::Defaults::standard(); }

std::set<std::string> seenSet() {
    auto list = store().stringArrayForKey(HintCenter::seenKey).value_or(std::vector<std::string>{});
    return {list.begin(), list.end()};
}

// The texts of the hints the screens ask for so far, by the hint's raw value.
std::optional<std::string> catalogueKey(const std::string& id) {
    static const std::map<std::string, std::string> keys{
        {"hint.copy_with_page", "help.hint.copy_with_page"},
        {"hint.cross_search", "help.hint.cross_search"},
        {"hint.library.row_menu", "help.hint.row_menu"},
        {"hint.notes_folder", "help.hint.notes_folder"},
        {"hint.shortcuts", "help.hint.shortcuts"},
    };
    auto found = keys.find(id);
    if (found == keys.end()) return std::nullopt;
    return found->second;
}

}  // namespace

void HintCenter::noteLaunch(OnboardingStore&) {
    if (notedLaunch_) return;
    notedLaunch_ = true;
    store().setInteger(launchCountKey, store().integerForKey(launchCountKey) + 1);
}

void HintCenter::installActivityRecognizers() {}

std::int64_t HintCenter::launchCount() const { return store().integerForKey(launchCountKey); }

bool HintCenter::isSeen(const std::string& id) const { return seenSet().count(id) > 0; }

void HintCenter::markSeen(const std::string& id) {
    auto seen = seenSet();
    if (!seen.insert(id).second) return;
    platform::PropertyList values;
    for (const auto& value : seen) values.emplace_back(value);  // sorted ascending, as the set keeps them
    store().set(seenKey, platform::PropertyValue(std::move(values)));
}

void HintCenter::cancelPending(const std::string& id) {
    auto found = pending_.find(id);
    if (found == pending_.end()) return;
    found->second->cancel();
    pending_.erase(found);
}

void HintCenter::setActive(std::optional<std::string> id) {
    if (active_ == id) return;
    active_ = std::move(id);
    emit changed();
}

void HintCenter::scheduleHint(const std::string& id, Duration delay) {
    cancelPending(id);
    QPointer<HintCenter> self(this);
    pending_[id] = MainQueue::shared().postAfter(std::max(delay, Duration::zero()), [self, id] {
        if (!self) return;
        self->pending_.erase(id);
        if (store().boolForKey(quietHelpKey)) return;
        if (!self->showNow(id)) self->showWhenFree(id);
    });
}

void HintCenter::noteHintUsed(const std::string& id) {
    markSeen(id);
    cancelPending(id);
    if (waiting_ == id) {
        waiting_.reset();
        if (waitingExpiry_) waitingExpiry_->cancel();
    }
    if (active_ == id) {
        QuillarAnalytics::trackSignal("Help.hintClosed", {{"hint", id}, {"how", "used"}});
        setActive(std::nullopt);
    }
}

bool HintCenter::showNow(const std::string& id) {
    if (active_ || isSeen(id)) return false;
    if (waiting_ == id) {
        waiting_.reset();
        if (waitingExpiry_) waitingExpiry_->cancel();
    }
    setActive(id);
    QuillarAnalytics::trackSignal("Help.hintShown", {{"hint", id}});
    return true;
}

void HintCenter::showWhenFree(const std::string& id) {
    if (waiting_ || isSeen(id)) return;
    waiting_ = id;
    if (waitingExpiry_) waitingExpiry_->cancel();
    QPointer<HintCenter> self(this);
    waitingExpiry_ = MainQueue::shared().postAfter(waitingLimit, [self, id] {
        if (self && self->waiting_ == id) self->waiting_.reset();
    });
}

void HintCenter::close() {
    if (!active_) return;
    const std::string id = *active_;
    markSeen(id);
    QuillarAnalytics::trackSignal("Help.hintClosed", {{"hint", id}, {"how", "ok"}});
    setActive(std::nullopt);
    if (auto next = waiting_) showNow(*next);
}

QString HintCenter::hintText() const {
    if (!active_) return {};
    auto key = catalogueKey(*active_);
    return key ? QString::fromStdString(L10nCatalog::localizedText(*key)) : QString();
}

void HintCenter::resetForTesting() {
    for (auto& [id, work] : pending_) work->cancel();
    pending_.clear();
    if (waitingExpiry_) waitingExpiry_->cancel();
    waitingExpiry_.reset();
    waiting_.reset();
    notedLaunch_ = false;
    setActive(std::nullopt);
}

}  // namespace quillar
