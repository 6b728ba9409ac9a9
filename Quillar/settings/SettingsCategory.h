#pragma once
// The page on which the application's settings sheet opens.
namespace quillar {

enum class SettingsCategory { general, translation, ai, mobile, sync, data, guide, faq, troubleshooting, desktop, about };

}  // namespace quillar
