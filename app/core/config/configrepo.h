// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/appconfig.h"

#include <QCoro/QCoroTask>
#include <QThreadPool>

#include <stdexcept>

namespace orvanta::app {

class AppScope;

/// A file operation that failed: what was done, on which path, and the system's reason.
class FileSystemError : public std::runtime_error {
public:
    FileSystemError(const QString &operation, const QString &path, const QString &reason);
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

/// Owns config.json: reads it (upgrading older versions after a backup) and writes it
/// atomically. Stateless apart from where the folder is; the file work runs on a private
/// thread, one operation at a time, and completes on the caller's thread.
/// This is configRepoProvider's value.
class ConfigRepo {
public:
    /// Uses the application support folder, looked up afresh for each operation.
    explicit ConfigRepo(AppScope &scope);
    ConfigRepo();
    /// Uses a fixed folder (tests, benchmarks).
    explicit ConfigRepo(QString folder);
    virtual ~ConfigRepo();

    /// The folder + "/config.json".
    QString configPath() const;

    /// The configuration, or the first-run one when no file exists. Fails with the parser's
    /// error, ConfigFormatError, ConfigError or FileSystemError.
    virtual QCoro::Task<AppConfig> load();
    /// Writes the configuration (as version 2); completes when the file is in place and
    /// synced. On failure config.json is untouched and FileSystemError is thrown.
    virtual QCoro::Task<> save(AppConfig config);

    /// The same work done on the calling thread.
    static AppConfig loadFile(const QString &path);
    static void saveFile(const QString &path, const AppConfig &config);
    /// The exact bytes a save writes.
    static QByteArray encode(const AppConfig &config);
    /// The schema version of a parsed document: its schemaVersion, or 1 when missing.
    static qint64 detectVersion(JsonIn root);
    /// Keeps the three newest config.json.backup-vN files in the folder.
    static void pruneBackups(const QString &folder);

private:
    QString m_folder;
    QThreadPool m_io;
};

} // namespace orvanta::app
