#pragma once
// Small services of the master data module that many windows use: closing
// the splash and stopping a failed start, the status-bar message with its
// error sound, the LAN read message and the new-version check (the modal
// dialogs that pause the LAN poll are in datastoreui/ModalForms.h).
//
// Main thread only.

#include <QString>

#include "datastore/services/ServiceLinks.h"

// Closes the splash window when it still exists.
void CloseSplash();
// The common stop of a failed start: CloseSplash, then AppTerminate.
void StopProgram();

// Text into the main window's status bar; unless Silent, the error sound
// first.
void ShowStatusMsg(bool silent, const QString& text);

// "・・・　<source>の「What」を読込中　・・・" (source "サーバー" in the LAN client
// modes, "他ＰＣ" otherwise), silently; an empty What clears the status text.
void ShowLanReadMsg(const QString& what);

// Plays the error sound Index (0: the setting ErrorWuvi; 1 the program's
// sound, 2 the standard beep, 3 the two-tone beep, others silence).
void WuviWav(int index);

// The web folder of the update service (with trailing "/"), the setting
// UpdateUrl; empty (the default) switches the new-version check and the
// price install off.
void SetUpdateServiceUrl(const QString& url);
QString UpdateServiceUrl();

// The new-version check. It asks the update service for the time of its
// release file "NewVersion.exe"; when that differs from NewVerExeDt by a
// minute or more, the user is told that a new version exists and where to
// get it, and NewVerExeDt takes the server's time. Nothing is downloaded or
// run. The settings file is written. FromMenu: true when the service
// answered (the new-version description is then read again), and the user
// also hears when there is nothing new; otherwise false.
bool UpdateNewVersionExe(bool fromMenu);
