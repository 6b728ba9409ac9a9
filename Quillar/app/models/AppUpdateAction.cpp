#include "Quillar/app/models/AppUpdateAction.h"

#include "Quillar/app/models/AppUpdatePresenter.h"
#include "Quillar/app/models/MacRenovixUpdateController.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

AppUpdateAction AppUpdateAction::make(AppUpdatePresenter& presenter, MacRenovixUpdateController* renovix) {
    const bool inPlace = renovix && renovix->isAvailable();
    return AppUpdateAction{inPlace ? Route::inPlace : Route::store, &presenter, renovix};
}

void AppUpdateAction::perform(Prompt prompt) const {
    using Level = QuillarAnalytics::UpdatePromptLevel;
    QuillarAnalytics::trackUpdatePrompted(prompt == Prompt::required ? Level::required : Level::recommended,
                                          QuillarAnalytics::UpdatePromptAction::update);
    if (prompt == Prompt::recommendation) presenter->dismissRecommendation();
    if (route == Route::inPlace && renovix) {
        renovix->startUpdater();
    } else {
        presenter->openUpdatePage();
    }
}

}  // namespace quillar
