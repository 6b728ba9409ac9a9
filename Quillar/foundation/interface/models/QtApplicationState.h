#pragma once
namespace quillar {

// Makes ApplicationStateSource read the Qt application's state: active while one of its windows has the focus,
// inactive while shown without focus, background while hidden or suspended.
void installQtApplicationState();

}  // namespace quillar
