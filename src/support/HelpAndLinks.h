#pragma once

#include <QString>
#include <QStringList>

class Dialogs;
class Shell;
struct MakerAddresses;

// The show modes a caller may ask for; 0 reaches the shell as the normal-window command.
constexpr int ShowNormal = 1;
constexpr int ShowMaximized = 3;

// Asks the desktop to open a file, web address or "mailto:" address. Show mode 0 is sent as
// ShowNormal, any other value unchanged. A refused request passes silently.
void ShellOpen(Shell& shell, const QString& target, int showMode);

// The folders that may hold the help, in the order they are searched: the program's folder
// (so a user's own pages win), the installed data folder, and the source tree's help folder
// (so a program run from its build tree finds the pages). Each ends with "/".
QStringList HelpFolders();

// The full path of the first help page that exists among the eight candidates of each folder,
// folder by folder; empty when there is none.
QString FindHelpFile(const QStringList& folders = HelpFolders());

// Opens the help in the default browser, or tells the user it is missing.
void ShowHelp(Shell& shell, Dialogs& dialogs, const QStringList& folders = HelpFolders());

// The maker's web address as a web address: a bare host name gets "https://", since the
// desktop's opener takes a name without a scheme for a file.
QString MakerSiteAddress(const QString& webSite);

// Opens the maker's web site in a maximised browser window.
void OpenMakerSite(Shell& shell, const MakerAddresses& maker);
