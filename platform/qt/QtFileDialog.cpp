/*
 * Turns a FileOpenRequest into a configured Qt widget dialog, runs it modally and hands the choice
 * back as file-system-encoded bytes. The several-files dialog is the single-file one with another
 * file mode, so filters, folder, suffix and hiding are set up in one place. After the dialog is
 * accepted, the single-file path reads Qt's selection directly, while the several-files path goes
 * through ChosenFiles, which also reads the name box. Both must read the dialog before it is
 * destroyed at the end of the call.
 */
#include "platform/qt/QtFileDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

#include "platform/qt/QtText.h"

namespace {

// The suffix a typed name without one gets: the extension without its "*."
// or "."; none when it still holds a wildcard.
QString DefaultSuffix(const std::string& extension) {
    std::string suffix = extension;
    if (suffix.rfind("*.", 0) == 0) {
        suffix.erase(0, 2);
    } else if (suffix.rfind('.', 0) == 0) {
        suffix.erase(0, 1);
    }
    // "*.txt" and ".txt" both give "txt"; "*.*" is cut to "*", still a wildcard, so no suffix is
    // set.
    if (suffix.empty() || HasWildcard(suffix)) return {};
    return ToQString(suffix);
}

// Leaves the request's hidden files out of the dialog's listing.
class HiddenFilesProxy : public QSortFilterProxyModel {
public:
    HiddenFilesProxy(const FileOpenRequest& request, QObject* parent)
        : QSortFilterProxyModel(parent), m_request(request) {}

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files) return true;
        const QModelIndex index = files->index(row, 0, parent);
        // Folders stay whatever their name: a rejected row takes its whole subtree out of the
        // proxy, and the user could no longer browse through it.
        if (files->isDir(index)) return true;
        const QByteArray path = QFile::encodeName(files->filePath(index));
        return !IsHiddenFile(m_request,
                             std::string(path.constData(), static_cast<size_t>(path.size())));
    }

private:
    // A copy, since the dialog handed back to the caller may outlive the request it was made from.
    FileOpenRequest m_request;
};

}  // namespace

QStringList QtNameFilters(const FileOpenRequest& request) {
    QStringList filters;
    if (HasWildcard(request.fileName)) {
        const QString name = ToQString(request.fileName).trimmed();
        // Qt reads the patterns from the parentheses, so the name stands twice: "*.ncp" becomes
        // "*.ncp (*.ncp)".
        filters << name + QStringLiteral(" (") + name + QStringLiteral(")");
    }
    for (const FileFilterEntry& entry : ParseFileFilter(request.filter)) {
        QStringList patterns;
        for (const std::string& pattern : entry.patterns) patterns << ToQString(pattern);
        // Patterns are separated by spaces, as Qt expects: "Text" with "*.txt" and "*.asc" becomes
        // "Text (*.txt *.asc)".
        filters << ToQString(entry.description) + QStringLiteral(" (") +
                       patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
    }
    return filters;
}

std::unique_ptr<QFileDialog> MakeOpenFileDialog(const FileOpenRequest& request,
                                                QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    // The widget dialog, so that filters behave the same on every desktop.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Files written on Windows come in any case: "*.TXT" finds "a.txt".
    dialog->setFilter(dialog->filter() & ~QDir::CaseSensitive);
    const QStringList filters = QtNameFilters(request);
    if (!filters.isEmpty()) dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(DefaultSuffix(request.defaultExtension));
    if (!request.initialFolder.empty())
        dialog->setDirectory(QFile::decodeName(QByteArray::fromStdString(request.initialFolder)));
    // Comes after the folder is set, so that a name without a path is taken relative to that
    // folder.
    if (!request.fileName.empty()) dialog->selectFile(ToQString(request.fileName));
    // The dialog is the proxy's parent and deletes it.
    if (!request.hiddenFiles.empty()) dialog->setProxyModel(new HiddenFilesProxy(request, dialog.get()));
    return dialog;
}

std::unique_ptr<QFileDialog> MakeOpenFilesDialog(const FileOpenRequest& request,
                                                 QWidget* parent) {
    std::unique_ptr<QFileDialog> dialog = MakeOpenFileDialog(request, parent);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    return dialog;
}

QStringList ChosenFiles(const QFileDialog& dialog) {
    QStringList chosen = dialog.selectedFiles();
    // Several names typed in the name box, each in quotes: the list's
    // selection, which the dialog answers from, can drop one of them as the
    // typing toggles its row. What was typed is what the user chose.
    const auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // Found by the object name Qt's own widget dialog gives its name box; without such a box the
    // text is empty and the plain selection is returned.
    const QString typed = edit ? edit->text() : QString();
    if (!typed.contains(QLatin1Char('"'))) return chosen;
    const QStringList tokens = typed.split(QLatin1Char('"'));
    QStringList named;
    // Splitting at the quotes puts the quoted names at odd positions: "a.txt" "b.txt" gives an
    // empty piece, a.txt, a space, b.txt and an empty piece. A last name whose closing quote is
    // missing is still taken.
    for (qsizetype i = 1; i < tokens.size(); i += 2) {
        if (tokens[i].isEmpty()) continue;
        // A relative name is resolved against the folder shown, an absolute one stays as typed.
        // Cleaning the path lets the duplicate checks compare like with like.
        const QString path = QDir::cleanPath(dialog.directory().absoluteFilePath(tokens[i]));
        if (QFileInfo(path).isFile() && !named.contains(path)) named << path;
    }
    // Selected files not typed follow the typed ones, so typing order comes first in the result.
    for (const QString& path : chosen)
        if (!named.contains(QDir::cleanPath(path)) && QFileInfo(path).isFile()) named << path;
    return named;
}

std::optional<std::vector<std::string>> QtFileDialogService::AskOpenFileNames(
    const FileOpenRequest& request) {
    std::unique_ptr<QFileDialog> dialog = MakeOpenFilesDialog(request);
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    std::vector<std::string> paths;
    for (const QString& chosen : ChosenFiles(*dialog)) {
        const QByteArray path = QFile::encodeName(chosen);
        paths.emplace_back(path.constData(), static_cast<size_t>(path.size()));
    }
    // Typed names that are no files are dropped, so an accepted dialog can leave nothing; callers
    // then get the same answer as on Cancel, never an empty list.
    if (paths.empty()) return std::nullopt;
    return paths;
}

std::optional<std::string> QtFileDialogService::AskOpenFileName(const FileOpenRequest& request) {
    std::unique_ptr<QFileDialog> dialog = MakeOpenFileDialog(request);
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    const QByteArray path = QFile::encodeName(chosen.first());
    return std::string(path.constData(), static_cast<size_t>(path.size()));
}
