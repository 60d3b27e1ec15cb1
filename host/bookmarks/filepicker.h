// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta::host {

/// What the folder panel shows.
struct FolderPickerRequest {
    QString prompt;        ///< Confirm button text.
    QString message;       ///< Shown as the panel's title when set.
    QString initialFolder; ///< Starting folder when set.
    friend bool operator==(const FolderPickerRequest &, const FolderPickerRequest &) = default;
};

/// What the image panel shows.
struct ImagePickerRequest {
    QString prompt;
    QStringList extensions; ///< Lower-case, without dots.
    friend bool operator==(const ImagePickerRequest &, const ImagePickerRequest &) = default;
};

/// What the document panel shows.
struct FilePickerRequest {
    QString typeLabel;      ///< Name of the file-type group ("Markdown").
    QStringList extensions; ///< Lower-case, without dots.
    QString initialFolder;  ///< Starting folder when set.
    friend bool operator==(const FilePickerRequest &, const FilePickerRequest &) = default;
};

/// The system open panel, modal. Each call returns the chosen absolute path, or none
/// when the user cancelled.
class FilePicker {
public:
    virtual ~FilePicker() = default;
    virtual std::optional<QString> pickFolder(const FolderPickerRequest &request) = 0;
    virtual std::optional<QString> pickImage(const ImagePickerRequest &request) = 0;
    /// Pickers written before the document panel existed answer "cancelled".
    virtual std::optional<QString> pickFile(const FilePickerRequest &) { return std::nullopt; }
};

/// The real panel: QFileDialog (the desktop's portal dialog where one exists).
class DialogFilePicker : public FilePicker {
public:
    std::optional<QString> pickFolder(const FolderPickerRequest &request) override;
    std::optional<QString> pickImage(const ImagePickerRequest &request) override;
    std::optional<QString> pickFile(const FilePickerRequest &request) override;
};

} // namespace orvanta::host
