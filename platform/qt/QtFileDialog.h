#pragma once
// The file-open dialog done with Qt.

#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileDialog.h"

class QFileDialog;
class QWidget;

// The dialog's name filters for a request: a first name with a wildcard
// ("*.ncp") as the first filter, then each entry of the request's filter as
// "description (patterns)". The dialog shows the descriptions alone.
QStringList QtNameFilters(const FileOpenRequest& request);

// A dialog set up for the request and not yet shown: existing files only,
// patterns matched in any case, the first name in the name box.
std::unique_ptr<QFileDialog> MakeOpenFileDialog(const FileOpenRequest& request,
                                                QWidget* parent = nullptr);
// The same letting the user choose several existing files.
std::unique_ptr<QFileDialog> MakeOpenFilesDialog(const FileOpenRequest& request,
                                                 QWidget* parent = nullptr);
// The files an accepted several-files dialog chose: every name typed in
// quotes in its name box that is a file, then the rest of its selection.
QStringList ChosenFiles(const QFileDialog& dialog);

class QtFileDialogService : public FileDialogService {
public:
    // The chosen path as the file system names it, so that it opens as
    // chosen; nullopt on Cancel.
    std::optional<std::string> AskOpenFileName(const FileOpenRequest& request) override;
    // Every chosen path, as above; nullopt on Cancel.
    std::optional<std::vector<std::string>> AskOpenFileNames(const FileOpenRequest& request) override;
};
