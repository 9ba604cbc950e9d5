#pragma once
// Installs the solar subsystem's commands in the shell: the SUN command's
// archive and dialog, and the total-station sun-file import.

class QWidget;

// `parent` is the dialogs' parent (the main frame).
void InstallSolarCommands(QWidget* parent);
// Puts the unavailable defaults back when `parent` is the one installed.
void UninstallSolarCommands(QWidget* parent);
