// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/appconfig.h"
#include <orvanta/io/durablefile.h> // FileSystemError

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QThreadPool>

#include <mutex>

namespace orvanta::app {

class AppScope;

/// Owns config.json: reads it (upgrading older versions after a backup, restoring the
/// previous copy of an unreadable file) and writes it through writeDurably (locked against
/// any second writer, keeping config.json.previous). Remembers only that the loaded file
/// came from a newer version (its copy is made before the first save) and the notices for
/// the user; the file work runs on a private thread, one operation at a time, and completes
/// on the caller's thread. This is configRepoProvider's value.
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

    /// The configuration, or the first-run one when no file exists (loadWithRecovery).
    /// Fails with the parser's error, ConfigFormatError, ConfigError or FileSystemError.
    virtual QCoro::Task<AppConfig> load();
    /// Writes the configuration (as version 2); completes when the file is in place. On
    /// failure config.json is untouched and FileSystemError is thrown. The first save after
    /// loading a newer version's file first copies that file to config.json.backup-vN.
    virtual QCoro::Task<> save(AppConfig config);

    /// Texts for the user that loads and saves produced since the last call (snack bars).
    QStringList takeUserNotices();

    struct LoadOutcome {
        AppConfig config;
        /// The file's schema version when it was newer than ours, else 0.
        qint64 newerVersion = 0;
        /// The name the unreadable file was kept under when the previous copy was restored.
        QString unreadableName;
    };
    /// Loads like loadFile; when config.json cannot be read but config.json.previous can
    /// (and config.json is not a newer version's file), keeps the unreadable file as
    /// config.json.unreadable-<UTC time>, puts the previous copy in place and loads it.
    static LoadOutcome loadWithRecovery(const QString &path);
    /// The same work as load (without the recovery) and save, done on the calling thread.
    static AppConfig loadFile(const QString &path);
    static void saveFile(const QString &path, const AppConfig &config);
    /// The user's texts for a restored previous copy and for a newer version's file.
    static QString restoredNotice(const QString &unreadableName);
    static QString newerVersionNotice(qint64 version);
    /// The exact bytes a save writes.
    static QByteArray encode(const AppConfig &config);
    /// The schema version of a parsed document: its schemaVersion, or 1 when missing.
    static qint64 detectVersion(JsonIn root);
    /// Keeps the three newest config.json.backup-vN files in the folder.
    static void pruneBackups(const QString &folder);

private:
    void addNotice(const QString &text);

    QString m_folder;
    QThreadPool m_io;
    // Only touched by the jobs on m_io, one at a time.
    qint64 m_newerVersion = 0;
    std::mutex m_noticesMutex;
    QStringList m_notices;
};

} // namespace orvanta::app
