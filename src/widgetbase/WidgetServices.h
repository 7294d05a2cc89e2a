#pragma once
// Registers the widgets behind the widget-free libraries' link
// (components/WidgetLink.h): the message boxes, the beep, the painting test,
// the main form's update lock and the focused control's name. Called once at
// start-up, before any window or worker exists.
void InstallWidgetServices();
