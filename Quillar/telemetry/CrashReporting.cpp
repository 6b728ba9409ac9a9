#include "Quillar/telemetry/CrashReporting.h"

#include "Quillar/telemetry/InstalledService.h"

namespace quillar {

namespace {

class InactiveCrashReporter final : public CrashReporter {
public:
    bool isRunning() const override { return false; }
    void captureMessage(const std::string&, const CrashReportScope&) override {}
};

InstalledService<CrashReporter, InactiveCrashReporter> installed;

std::shared_ptr<CrashReporter> current() { return installed.current(); }

}  // namespace

void CrashReporting::applyWarningTags(CrashReportScope& scope, const std::map<std::string, std::string>& tags) {
    scope.level = CrashReportScope::Level::warning;
    for (const auto& [key, value] : tags) scope.tags["quillar." + key] = value;
}

bool CrashReporting::isRunning() { return current()->isRunning(); }

void CrashReporting::captureWarning(const std::string& message, const std::map<std::string, std::string>& tags) {
    auto reporter = current();
    if (!reporter->isRunning()) return;
    CrashReportScope scope;
    applyWarningTags(scope, tags);
    reporter->captureMessage(message, scope);
}

void CrashReporting::addBreadcrumb(const std::string& category, const std::string& message,
                                   const std::map<std::string, std::string>& data) {
    auto reporter = current();
    if (!reporter->isRunning()) return;
    reporter->addBreadcrumb(category, message, data, CrashReportScope::Level::info);
}

void CrashReporting::install(std::shared_ptr<CrashReporter> reporter) { installed.install(std::move(reporter)); }

}  // namespace quillar
