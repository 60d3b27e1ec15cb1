// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/slot.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta::app {

/// The kind of source the slot sheets offer; one per slot type.
enum class SourceKind { markdown, html, url };

SlotType slotTypeOf(SourceKind kind);
SourceKind sourceKindOf(SlotType type);
/// "markdown", "html" or "url" (the names QML uses).
QString sourceKindName(SourceKind kind);
std::optional<SourceKind> sourceKindFromName(const QString &name);

/// What the add and edit sheets hold while open.
struct SlotForm {
    SourceKind kind = SourceKind::markdown;
    std::optional<QString> pickedPath;
    std::optional<SecurityScopedBookmark> pickedBookmark;
    QString urlText;
    QString titleText;
    std::optional<QString> errorText;
    bool saving = false;
    friend bool operator==(const SlotForm &, const SlotForm &) = default;
};

namespace slotform {

inline constexpr int kTitleMaxLength = 64;

/// The add sheet starts empty; the edit sheet from the slot.
SlotForm initialAdd();
SlotForm initialEdit(const Slot &slot);

/// A new kind empties the pick, the URL and the error; the add sheet also the title.
SlotForm withKind(SlotForm form, SourceKind kind, bool keepTitle);

/// "Use an https URL" for a non-empty text that is not an absolute https address.
std::optional<QString> urlError(const QString &text);
/// The URL field changed: its check, and for the add sheet the host as a missing title.
SlotForm withUrl(SlotForm form, const QString &text, bool fillTitle);

/// Whether Save can be pressed.
bool canSave(const SlotForm &form);

/// The picked file applied: its path, its bookmark, and its name as a missing title.
SlotForm withPick(SlotForm form, const QString &path, std::optional<SecurityScopedBookmark> bookmark);
/// The file's base name without extension, first character in upper case.
QString titleFromFileName(const QString &path);

/// Whether path lies inside folder (both absolute; textual, after cleaning).
bool isWithinFolder(const QString &path, const QString &folder);

/// The extensions the panel accepts for a file kind, and the name of that group.
QStringList allowedExtensions(SourceKind kind);
QString fileTypeLabel(SourceKind kind);

/// The slot the edit sheet would store: the original with the form's values.
Slot editedSlot(const Slot &original, const SlotForm &form);
/// The source the form names: the trimmed URL or the picked path.
QString sourceOf(const SlotForm &form);

} // namespace slotform

/// The sheets' own texts.
namespace slotformtexts {
inline const QString addTitle = QStringLiteral("Add a slot");
inline const QString editTitle = QStringLiteral("Edit slot");
inline const QString markdown = QStringLiteral("Markdown");
inline const QString html = QStringLiteral("HTML");
inline const QString url = QStringLiteral("URL");
inline const QString urlHint = QStringLiteral("https://example.com/talk");
inline const QString chooseFile = QStringLiteral("Choose file…");
inline const QString title = QStringLiteral("Title");
inline const QString cancel = QStringLiteral("Cancel");
inline const QString save = QStringLiteral("Save");
inline const QString useHttps = QStringLiteral("Use an https URL");
inline const QString somethingWrong = QStringLiteral("Something went wrong");
inline const QString grantMessage
    = QStringLiteral("Grant folder access so linked CSS, images, and scripts load after restart.");
inline const QString grantPrompt = QStringLiteral("Grant");
inline const QString kindLabel = QStringLiteral("Kind of source");
} // namespace slotformtexts

} // namespace orvanta::app
