#pragma once
// The states a gesture recogniser passes through. A discrete gesture (a tap) goes from possible straight to ended,
// which is also "recognised"; a continuous one (a drag, a pinch) goes began, changed…, then ended or cancelled.
// A recogniser that can no longer match its touches fails.

namespace quillar {

enum class GestureState { possible, began, changed, ended, cancelled, failed };

}  // namespace quillar
