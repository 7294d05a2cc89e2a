#pragma once
// Qt's own texts (the buttons and labels of the print, print-preview, file
// and message dialogs) in Japanese, like the rest of the program. The
// translations come from the system's Qt translation files; without them the
// dialogs stay in English and the program runs on.

class QTranslator;

// Loads Qt's Japanese translations and installs them on the application.
// Returns the installed translator (owned by the application object), or
// nullptr when no translation file was found.
QTranslator* InstallQtTranslations();
