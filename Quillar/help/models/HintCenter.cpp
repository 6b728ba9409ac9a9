#include "Quillar/help/models/HintCenter.h"

namespace quillar {

void HintCenter::noteLaunch(OnboardingStore&) { notedLaunch_ = true; }

void HintCenter::installActivityRecognizers() {}

}  // namespace quillar
