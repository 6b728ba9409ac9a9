#pragma once
// The update button of an update prompt: records the answer, then opens the update page or starts the in-place
// update, by the route fixed when the prompt was built.
namespace quillar {

class AppUpdatePresenter;
class MacRenovixUpdateController;

struct AppUpdateAction {
    enum class Route { store, inPlace };
    // Which prompt the button belongs to.
    enum class Prompt { recommendation, required };

    Route route = Route::store;
    AppUpdatePresenter* presenter = nullptr;
    MacRenovixUpdateController* renovix = nullptr;

    // In place when the controller offers it, else the update page.
    static AppUpdateAction make(AppUpdatePresenter& presenter, MacRenovixUpdateController* renovix);

    // Recommendation: records "update", dismisses the recommendation, follows the route. Required: records
    // "update" and follows the route; nothing is dismissed.
    void perform(Prompt prompt) const;
};

}  // namespace quillar
