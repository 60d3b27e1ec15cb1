// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/errors/errors.h"

namespace orvanta::app {

namespace {

// Texts are built with + so that arguments containing '%' stay literal.
QString q(const QString &text)
{
    // Quotes inside the text are not escaped, so the result is for reading and cannot be parsed
    // back reliably.
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Keeps the given order and any duplicates: a, b, a becomes "{a, b, a}", and an empty list becomes
// "{}".
QString idSet(const QStringList &ids)
{
    return QLatin1Char('{') + ids.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace

// Expands to a constructor call on the class. #Class turns the class name into the text passed
// first, so it cannot drift from the type being built; code must be a string literal because
// QStringLiteral wraps it. The detail carries the values needed for diagnosis, while user is the
// sentence meant for display. No stack trace is passed here, which leaves that argument to the
// constructor's default.
#define ORVANTA_ERROR(Class, code, detail, user) \
    Class(#Class, QStringLiteral(code), detail, user)

// The detail names the field before the expectation, the reverse of the parameters.
// parseFailed("int", "port") gives "parseFailed: field=port expected=int"; both are strings, so
// swapped arguments still compile.
ConfigError ConfigError::parseFailed(const QString &expected, const QString &field)
{
    return ORVANTA_ERROR(ConfigError, "parseFailed",
                         QStringLiteral("parseFailed: field=") + field + QStringLiteral(" expected=") + expected,
                         QStringLiteral("Configuration is corrupted."));
}

// The reason sits between the two versions in the parameter list. From 3 to 4 with reason "bad
// key" the detail reads "migrationFailed: v3→v4 — bad key".
ConfigError ConfigError::migrationFailed(qint64 from, const QString &reason, qint64 to)
{
    return ORVANTA_ERROR(ConfigError, "migrationFailed",
                         QStringLiteral("migrationFailed: v") + QString::number(from) + QStringLiteral("→v")
                             + QString::number(to) + QStringLiteral(" — ") + reason,
                         QStringLiteral("Configuration upgrade failed."));
}

// The user text asks for patience, so this case suits a configuration that is still loading, not
// one that failed to load.
ConfigError ConfigError::notLoaded()
{
    return ORVANTA_ERROR(ConfigError, "notLoaded", QStringLiteral("notLoaded: appConfigProvider has no value"),
                         QStringLiteral("Configuration is not ready yet. Please wait for the app to finish loading."));
}

// The id goes into the detail only; the user sentence stays free of internal identifiers.
WorkspaceError WorkspaceError::notFound(const QString &id)
{
    return ORVANTA_ERROR(WorkspaceError, "notFound", QStringLiteral("notFound: id=") + id,
                         QStringLiteral("Workspace not found."));
}

// Takes no name because the detail states a fixed cause, the empty name. Using it for another
// naming rule would record the wrong reason.
WorkspaceError WorkspaceError::invalidName()
{
    return ORVANTA_ERROR(WorkspaceError, "invalidName", QStringLiteral("invalidName: name cannot be empty"),
                         QStringLiteral("Workspace name is invalid."));
}

// The name appears in both texts, quoted by q() so that leading or trailing spaces can be seen.
WorkspaceError WorkspaceError::duplicateName(const QString &name)
{
    return ORVANTA_ERROR(WorkspaceError, "duplicateName", QStringLiteral("duplicateName: name=") + q(name),
                         QStringLiteral("A workspace named ") + q(name) + QStringLiteral(" already exists."));
}

// The path is written without quotes, so one containing spaces simply runs on until " reason=".
// The user text mentions neither the path nor the reason.
WorkspaceError WorkspaceError::scaffoldFailed(const QString &path, const QString &reason)
{
    return ORVANTA_ERROR(WorkspaceError, "scaffoldFailed",
                         QStringLiteral("scaffoldFailed: path=") + path + QStringLiteral(" reason=") + reason,
                         QStringLiteral("Could not create workspace folder."));
}

// Path and reason reach the detail only, so a caller that wants the user to know which folder
// failed has to say so itself.
BookmarkError BookmarkError::createFailed(const QString &path, const QString &reason)
{
    return ORVANTA_ERROR(BookmarkError, "createFailed",
                         QStringLiteral("createFailed: path=") + path + QStringLiteral(" reason=") + reason,
                         QStringLiteral("Could not create bookmark for folder."));
}

// There is no path parameter; if the location is known, it has to be part of the reason to appear
// in the detail.
BookmarkError BookmarkError::resolveFailed(const QString &reason)
{
    return ORVANTA_ERROR(BookmarkError, "resolveFailed", QStringLiteral("resolveFailed: ") + reason,
                         QStringLiteral("Could not access saved location."));
}

// Differs from createFailed in code and user text, while the detail has the same path and reason
// layout.
BookmarkError BookmarkError::accessDenied(const QString &path, const QString &reason)
{
    return ORVANTA_ERROR(BookmarkError, "accessDenied",
                         QStringLiteral("accessDenied: path=") + path + QStringLiteral(" reason=") + reason,
                         QStringLiteral("Access to folder was denied."));
}

// The code argument is only text inside the detail; the error's own code stays "unknown". With
// code "E7" the detail starts "unknown: code=E7". UnknownError uses the same error code, so the
// class name is what tells them apart.
BookmarkError BookmarkError::unknown(const QString &code, const QString &message)
{
    return ORVANTA_ERROR(BookmarkError, "unknown",
                         QStringLiteral("unknown: code=") + code + QStringLiteral(" message=") + message,
                         QStringLiteral("An unexpected bookmark error occurred."));
}

SlotValidationError SlotValidationError::emptyTitle()
{
    return ORVANTA_ERROR(SlotValidationError, "emptyTitle", QStringLiteral("emptyTitle"),
                         QStringLiteral("Slot title cannot be empty."));
}

// The user text tells people to use https, so it fits a URL turned down for its scheme; for
// another defect the advice would mislead.
SlotValidationError SlotValidationError::invalidUrl(const QString &url)
{
    return ORVANTA_ERROR(SlotValidationError, "invalidUrl", QStringLiteral("invalidUrl: ") + url,
                         QStringLiteral("Use an https URL."));
}

// SlotSourceError has a case with the same code and detail format. Code that tells errors apart
// must look at the class as well.
SlotValidationError SlotValidationError::fileMissing(const QString &path)
{
    return ORVANTA_ERROR(SlotValidationError, "fileMissing", QStringLiteral("fileMissing: ") + path,
                         QStringLiteral("File not found."));
}

// Shares its code with WorkspaceError::notFound, but the detail here has no "id=" label.
SlotValidationError SlotValidationError::notFound(const QString &id)
{
    return ORVANTA_ERROR(SlotValidationError, "notFound", QStringLiteral("notFound: ") + id,
                         QStringLiteral("Slot not found."));
}

SlotValidationError SlotValidationError::cannotDeleteLastSlot()
{
    return ORVANTA_ERROR(SlotValidationError, "cannotDeleteLastSlot", QStringLiteral("cannotDeleteLastSlot"),
                         QStringLiteral("Can't delete the last slot. Add another first."));
}

// Neither list is sorted, so equal ids in a different order look different in the detail. Expected
// a, b and received a gives "reorderMismatch: expected {a, b}, received {a}".
SlotValidationError SlotValidationError::reorderMismatch(const QStringList &expected, const QStringList &received)
{
    return ORVANTA_ERROR(SlotValidationError, "reorderMismatch",
                         QStringLiteral("reorderMismatch: expected ") + idSet(expected)
                             + QStringLiteral(", received ") + idSet(received),
                         QStringLiteral("Reorder failed: list mismatch."));
}

SlotSourceError SlotSourceError::fileMissing(const QString &path)
{
    return ORVANTA_ERROR(SlotSourceError, "fileMissing", QStringLiteral("fileMissing: ") + path,
                         QStringLiteral("Slot file not found."));
}

// The reason follows the path after a dash and stays out of the user text.
SlotSourceError SlotSourceError::parseFailed(const QString &path, const QString &reason)
{
    return ORVANTA_ERROR(SlotSourceError, "parseFailed",
                         QStringLiteral("parseFailed: ") + path + QStringLiteral(" — ") + reason,
                         QStringLiteral("Slot file could not be read."));
}

// The permission name is shown to the user as passed, in quotes, so callers should pass a readable
// one.
PermissionError PermissionError::denied(const QString &permission)
{
    return ORVANTA_ERROR(PermissionError, "denied", QStringLiteral("denied: ") + permission,
                         QStringLiteral("Permission ") + q(permission) + QStringLiteral(" is required."));
}

PlatformChannelError PlatformChannelError::openSystemSettingsFailed(const QString &reason)
{
    return ORVANTA_ERROR(PlatformChannelError, "openSystemSettingsFailed",
                         QStringLiteral("openSystemSettingsFailed: ") + reason,
                         QStringLiteral("Couldn't open System Settings."));
}

PlatformChannelError PlatformChannelError::permissionsQueryFailed(const QString &reason)
{
    return ORVANTA_ERROR(PlatformChannelError, "permissionsQueryFailed",
                         QStringLiteral("permissionsQueryFailed: ") + reason,
                         QStringLiteral("Couldn't read permission status."));
}

// Here the reason also reaches the user, so it should be a readable phrase. The sentence promises
// that the video was saved; create this error only once that is true.
RecordingError RecordingError::sidecarFailed(const QString &reason)
{
    return ORVANTA_ERROR(RecordingError, "sidecarFailed", QStringLiteral("sidecarFailed: ") + reason,
                         QStringLiteral("Audio sidecar failed: ") + reason + QStringLiteral(" — video saved OK."));
}

RecordingError RecordingError::outputFolderNotConfigured()
{
    return ORVANTA_ERROR(RecordingError, "outputFolderNotConfigured", QStringLiteral("outputFolderNotConfigured"),
                         QStringLiteral("Output folder not configured. Set it in workspace settings."));
}

// The message becomes the user text unchanged and is absent from the detail, which names only the
// field.
SettingsError SettingsError::invalidAfterMerge(const QString &field, const QString &message)
{
    return ORVANTA_ERROR(SettingsError, "invalidAfterMerge", QStringLiteral("invalidAfterMerge: field=") + field, message);
}

#undef ORVANTA_ERROR

// Base classes are initialised before members, so errorText reads the exception before it is moved
// into m_original. An absent stack trace is handed to AppError as an empty string.
UnknownError::UnknownError(std::exception_ptr error, std::optional<QString> stackTrace)
    : AppError("UnknownError", QStringLiteral("unknown"), errorText(error),
               QStringLiteral("An unexpected error occurred."), stackTrace.value_or(QString()))
    , m_original(std::move(error))
{
}

} // namespace orvanta::app
