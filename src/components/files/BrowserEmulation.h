#pragma once
// The per-program browser-emulation value that the price readers set before
// they read a page. There is no system registry here: the value lives in a
// small settings file of the program folder, "UserReg.ini", section
// "FEATURE_BROWSER_EMULATION", key = the program's file name.

#include <QString>

// "<program folder>UserReg.ini".
QString BrowserEmulationFile();

// The value; 0 when there is none; -1 when the file cannot be read.
int GetBrowserEmulation();

// True when the value is (now) Value. Value <= 0 removes it. Nothing is
// written when the value already reads as Value.
bool SetBrowserEmulation(int value);
