// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/errors/apperror.h"

#include <QStringList>

#include <optional>

namespace orvanta::app {

// The application's error family. Every case is a named factory; each logs the new error
// once under the class name. The texts of all factories live in errors.cpp.

class ConfigError : public AppError {
public:
    static ConfigError parseFailed(const QString &expected, const QString &field);
    static ConfigError migrationFailed(qint64 from, const QString &reason, qint64 to);
    static ConfigError notLoaded();

private:
    using AppError::AppError;
};

class WorkspaceError : public AppError {
public:
    static WorkspaceError notFound(const QString &id);
    static WorkspaceError invalidName();
    static WorkspaceError duplicateName(const QString &name);
    static WorkspaceError scaffoldFailed(const QString &path, const QString &reason);

private:
    using AppError::AppError;
};

class BookmarkError : public AppError {
public:
    static BookmarkError createFailed(const QString &path, const QString &reason);
    static BookmarkError resolveFailed(const QString &reason);
    static BookmarkError accessDenied(const QString &path, const QString &reason);
    static BookmarkError unknown(const QString &code, const QString &message);

private:
    using AppError::AppError;
};

class SlotValidationError : public AppError {
public:
    static SlotValidationError emptyTitle();
    static SlotValidationError invalidUrl(const QString &url);
    static SlotValidationError fileMissing(const QString &path);
    static SlotValidationError notFound(const QString &id);
    static SlotValidationError cannotDeleteLastSlot();
    /// The id sets are written "{a, b}" in the order given.
    static SlotValidationError reorderMismatch(const QStringList &expected, const QStringList &received);

private:
    using AppError::AppError;
};

class SlotSourceError : public AppError {
public:
    static SlotSourceError fileMissing(const QString &path);
    static SlotSourceError parseFailed(const QString &path, const QString &reason);

private:
    using AppError::AppError;
};

class PermissionError : public AppError {
public:
    static PermissionError denied(const QString &permission);

private:
    using AppError::AppError;
};

class PlatformChannelError : public AppError {
public:
    static PlatformChannelError openSystemSettingsFailed(const QString &reason);
    static PlatformChannelError permissionsQueryFailed(const QString &reason);

private:
    using AppError::AppError;
};

class RecordingError : public AppError {
public:
    static RecordingError sidecarFailed(const QString &reason);
    /// Neither the output folder nor the workspace's storage folder can be resolved.
    static RecordingError outputFolderNotConfigured();

private:
    using AppError::AppError;
};

class SettingsError : public AppError {
public:
    /// The form's edits, laid onto a configuration that changed while the form was open,
    /// no longer pass validation; message is the validation's own sentence.
    static SettingsError invalidAfterMerge(const QString &field, const QString &message);

private:
    using AppError::AppError;
};

/// Any other failure, wrapped so that it is logged and shown like an application error.
class UnknownError : public AppError {
public:
    /// Wraps the failure; without a stack trace the current one is taken.
    explicit UnknownError(std::exception_ptr error, std::optional<QString> stackTrace = std::nullopt);
    /// The failure that was wrapped (null when made from a text).
    const std::exception_ptr &original() const { return m_original; }

private:
    std::exception_ptr m_original;
};

} // namespace orvanta::app
