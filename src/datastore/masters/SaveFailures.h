#pragma once
// Why the saves of the masters and records failed since the last SaveAll
// began (LoadSave.h): each text names the file and the cause. The close
// shows them to the user; a save that fails outside SaveAll notes its
// failure here too, so that the next SaveAll's caller hears of a record
// that is still unsaved. Main thread only.

#include <QString>
#include <QStringList>

// Notes a failed save (and marks the running SaveAll as failed).
void NoteSaveFailure(const QString& text);

// The failures noted since the last SaveAll began, empty after one that
// succeeded.
const QStringList& SaveAllFailures();
