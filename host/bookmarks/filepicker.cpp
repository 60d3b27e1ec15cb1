// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookmarks/filepicker.h"

#include <QFileDialog>

namespace orvanta::host {

namespace {

// Turns each request into a freshly set up QFileDialog and returns the one path chosen. The three
// pick methods differ only in file mode, labels and filter; runModal shows the dialog and blocks
// in its own event loop until it closes. Cancelling and an empty selection both come back as none.
std::optional<QString> runModal(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    return chosen.first();
}

} // namespace

std::optional<QString> DialogFilePicker::pickFolder(const FolderPickerRequest &request)
{
    QFileDialog dialog;
    // This mode makes the dialog return a folder; ShowDirsOnly only affects what is listed.
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setLabelText(QFileDialog::Accept, request.prompt);
    if (!request.message.isEmpty())
        dialog.setWindowTitle(request.message);
    if (!request.initialFolder.isEmpty())
        dialog.setDirectory(request.initialFolder);
    return runModal(dialog);
}

std::optional<QString> DialogFilePicker::pickImage(const ImagePickerRequest &request)
{
    QFileDialog dialog;
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, request.prompt);
    QStringList patterns;
    // Qt wants the patterns in brackets, separated by spaces: png and jpg give "Images (*.png
    // *.jpg)".
    for (const QString &ext : request.extensions)
        patterns << QStringLiteral("*.") + ext;
    dialog.setNameFilter(QStringLiteral("Images (%1)").arg(patterns.join(QLatin1Char(' '))));
    return runModal(dialog);
}

std::optional<QString> DialogFilePicker::pickFile(const FilePickerRequest &request)
{
    QFileDialog dialog;
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList patterns;
    for (const QString &ext : request.extensions)
        patterns << QStringLiteral("*.") + ext;
    const QString label = request.typeLabel.isEmpty() ? QStringLiteral("Documents") : request.typeLabel;
    // Without extensions no filter is set, so files of all types can be chosen and the label goes
    // unused.
    if (!patterns.isEmpty())
        dialog.setNameFilter(QStringLiteral("%1 (%2)").arg(label, patterns.join(QLatin1Char(' '))));
    dialog.setWindowTitle(QStringLiteral("Choose file"));
    if (!request.initialFolder.isEmpty())
        dialog.setDirectory(request.initialFolder);
    return runModal(dialog);
}

} // namespace orvanta::host
