#pragma once
// The main frame's hand-overs to outside programs: the on-line help, the
// read-me document and the certificate manager. The help page goes to the
// browser the frame sets, the others start their launcher role with an
// argument list; a program that fails to start is ignored. No Qt here.

#include <filesystem>

#include "shell/Menus.h"

#include <functional>

// The user guide page (help/user-guide.html, built from docs/user-guide.md)
// and readmeV16.doc of the install folder, in whatever case the installer
// wrote them.
std::filesystem::path OnlineHelpPath();
std::filesystem::path ReadMePath();

// Opens the help page; true when it was handed to a browser. Without one,
// or when it answers false, the help viewer role (xdg-open) starts,
// watched: a browser that cannot be had is told with the page's file.
using HelpPageOpener = std::function<bool(const std::filesystem::path&)>;
void SetHelpPageOpener(HelpPageOpener opener);

// The help page in the browser; when it is not installed the user is told
// where it belongs and nothing starts; when no browser shows it, the user
// is told which file it is.
void OnOnlineHelp();
// The word processor on the read-me document, told as the help file when
// it is not installed. When the role's program is not found, the user is
// told and may browse for one, which serves this start only; cancelling
// says where the document lies.
void OnReadMe();
// The certificate manager when one is set; otherwise a .p12 chosen by the
// user, opened with its password, is installed in the certificate store.
void OnInstallCertificate();

class CommandMap;
// Help > On Line, About and Install Certificate.
void MapHelpCommands(CommandMap& map);
