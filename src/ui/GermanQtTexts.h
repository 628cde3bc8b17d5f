#pragma once

class QCoreApplication;

// Qt's own texts (the buttons of message and input boxes, the menus of text fields) in German
// whatever the user's locale, since the program speaks German throughout. False when Qt's
// German translation (package qt6-translations-l10n) is not installed.
bool InstallGermanQtTexts(QCoreApplication& app);
