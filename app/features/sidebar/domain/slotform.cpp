// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/sidebar/domain/slotform.h"

#include "features/slots/domain/slotrules.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace orvanta::app {

// Holds the rules of the add and edit sheets as plain functions on a SlotForm value. The functions
// that change a form take it by copy and return the new one, so a caller must keep the result. An
// edit starts at initialEdit, passes through withKind, withUrl and withPick, is checked by canSave
// and becomes a slot again in editedSlot. The kind decides whether urlText or pickedPath counts as
// the source.
SlotType slotTypeOf(SourceKind kind)
{
    switch (kind) {
    case SourceKind::markdown:
        return SlotType::markdown;
    case SourceKind::html:
        return SlotType::html;
    case SourceKind::url:
        return SlotType::url;
    }
    return SlotType::markdown;
}

SourceKind sourceKindOf(SlotType type)
{
    switch (type) {
    case SlotType::markdown:
        return SourceKind::markdown;
    case SlotType::html:
        return SourceKind::html;
    case SlotType::url:
        return SourceKind::url;
    }
    return SourceKind::markdown;
}

QString sourceKindName(SourceKind kind)
{
    switch (kind) {
    case SourceKind::markdown:
        return QStringLiteral("markdown");
    case SourceKind::html:
        return QStringLiteral("html");
    case SourceKind::url:
        return QStringLiteral("url");
    }
    return {};
}

std::optional<SourceKind> sourceKindFromName(const QString &name)
{
    // Matches against sourceKindName, so both directions share one spelling; the comparison is
    // case-sensitive, and "URL" gives none. A new kind has to be added to this list too.
    for (SourceKind k : { SourceKind::markdown, SourceKind::html, SourceKind::url })
        if (sourceKindName(k) == name)
            return k;
    return std::nullopt;
}

namespace slotform {

SlotForm initialAdd()
{
    return {};
}

SlotForm initialEdit(const Slot &slot)
{
    SlotForm form;
    form.kind = sourceKindOf(slot.type());
    form.titleText = slot.title();
    if (slot.type() == SlotType::url)
        form.urlText = slot.source();
    else
        form.pickedPath = slot.source();
    form.pickedBookmark = slot.sourceBookmark();
    return form;
}

SlotForm withKind(SlotForm form, SourceKind kind, bool keepTitle)
{
    // Choosing the current kind again must not wipe what was already entered.
    if (form.kind == kind)
        return form;
    form.kind = kind;
    // canSave asks only whether a path is present, so a Markdown pick left here would count as a
    // valid HTML source.
    form.pickedPath.reset();
    form.pickedBookmark.reset();
    form.errorText.reset();
    form.urlText.clear();
    if (!keepTitle)
        form.titleText.clear();
    return form;
}

std::optional<QString> urlError(const QString &text)
{
    const QString trimmed = text.trimmed();
    // An empty field is no error, so an untouched sheet shows no message; canSave turns it down
    // separately.
    if (trimmed.isEmpty() || isAbsoluteHttpsUrl(trimmed))
        return std::nullopt;
    return slotformtexts::useHttps;
}

SlotForm withUrl(SlotForm form, const QString &text, bool fillTitle)
{
    form.urlText = text;
    form.errorText = urlError(text);
    const QString trimmed = text.trimmed();
    if (!form.errorText && !trimmed.isEmpty() && fillTitle && form.titleText.trimmed().isEmpty())
        form.titleText = QUrl(trimmed).host().left(kTitleMaxLength);
    return form;
}

bool canSave(const SlotForm &form)
{
    if (form.saving || form.titleText.trimmed().isEmpty())
        return false;
    if (form.kind == SourceKind::url)
        return !form.errorText && !form.urlText.trimmed().isEmpty();
    return form.pickedPath.has_value();
}

QString titleFromFileName(const QString &path)
{
    // Cuts at the last dot only: "notes.v2.md" becomes "Notes.v2". A name like ".md" leaves
    // nothing, hence the check before the first character is touched.
    QString name = QFileInfo(path).completeBaseName();
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

SlotForm withPick(SlotForm form, const QString &path, std::optional<SecurityScopedBookmark> bookmark)
{
    form.pickedPath = path;
    // Replaced even when none is given, so the bookmark of an earlier pick never stays beside a
    // new path.
    form.pickedBookmark = std::move(bookmark);
    form.errorText.reset();
    if (form.titleText.trimmed().isEmpty())
        form.titleText = titleFromFileName(path).left(kTitleMaxLength);
    return form;
}

bool isWithinFolder(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QString p = QDir::cleanPath(path);
    QString f = QDir::cleanPath(folder);
    // Without the closing slash, "/a/talks/x.md" would count as inside "/a/talk". It also means
    // that the folder itself is not within itself. The root is already "/" after cleaning and gets
    // no second slash.
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return p.startsWith(f);
}

QStringList allowedExtensions(SourceKind kind)
{
    if (kind == SourceKind::html)
        return { QStringLiteral("html"), QStringLiteral("htm") };
    return { QStringLiteral("md") };
}

QString fileTypeLabel(SourceKind kind)
{
    return kind == SourceKind::html ? slotformtexts::html : slotformtexts::markdown;
}

QString sourceOf(const SlotForm &form)
{
    return form.kind == SourceKind::url ? form.urlText.trimmed() : form.pickedPath.value_or(QString());
}

Slot editedSlot(const Slot &original, const SlotForm &form)
{
    Slot::Changes changes;
    changes.title = form.titleText.trimmed();
    changes.type = slotTypeOf(form.kind);
    changes.source = sourceOf(form);
    changes.sourceBookmark = Clearable<SecurityScopedBookmark>(form.pickedBookmark);
    return original.copyWith(changes);
}

} // namespace slotform

} // namespace orvanta::app
