// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/configrepo.h"

#include "core/config/appfolders.h"
#include "core/config/migrations.h"
#include "core/errors/errors.h"
#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"
#include "core/state/background.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <utility>
#include <unistd.h>

namespace orvanta::app {

namespace {

// Turns config.json into an AppConfig and back, on a one-thread pool so that loads and saves
// follow each other in call order. A load goes through loadWithRecovery to parse, which detects
// the schema version, backs up and migrates an older document, and hands the result to
// AppConfig::fromJson. A save encodes the configuration and passes the bytes to io::writeDurably.
// The two are linked by m_newerVersion: a load sets it, and the next save that succeeds clears it
// after keeping a copy of the newer file. Notices pass from the worker to the caller through a
// list guarded by a mutex.
const TaggedLogger &logger()
{
    static const TaggedLogger instance(QStringLiteral("ConfigRepo"), lcConfig());
    return instance;
}

// The bytes just read, so the backup is the very document being upgraded.
void backup(const QString &path, const QByteArray &bytes, qint64 version)
{
    // One backup name per schema version: a version 1 document goes to config.json.backup-v1, and
    // a later upgrade from version 1 uses that same name again.
    const QString backup = path + QStringLiteral(".backup-v") + QString::number(version);
    // Unlocked: loads run one at a time in the one running instance, and no lock file joins
    // the backups.
    io::writeDurably(backup, bytes, {.lock = false});
    logger().i(QStringLiteral("Created pre-migration backup: ") + backup);
    ConfigRepo::pruneBackups(QFileInfo(path).absolutePath());
}

// Climbs one version per step, so each registered migration need only know its direct successor.
// With 2 as the current version, a version 1 document takes the entry under 1 and stops. A version
// without an entry, such as 0 or a negative number, ends in migrationFailed, which
// loadWithRecovery passes on without restoring the previous copy.
void migrate(qint64 version, Json &root)
{
    const auto &registry = migrationRegistry();
    while (version < AppConfig::kCurrentSchemaVersion) {
        auto it = registry.find(version);
        if (it == registry.end())
            throw ConfigError::migrationFailed(version,
                                               QStringLiteral("No migration registered for v")
                                                   + QString::number(version) + QStringLiteral(" → v")
                                                   + QString::number(version + 1),
                                               version + 1);
        root = it->second(root);
        ++version;
    }
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw io::FileSystemError(QStringLiteral("read"), path, file.errorString());
    // QFile::readAll cannot report a failure through its result, so the error state is checked
    // afterwards; otherwise a read broken off midway would pass for a complete, shorter document.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw io::FileSystemError(QStringLiteral("read"), path, file.errorString());
    return bytes;
}

// Reads a document's bytes. backupOf: the file to back up before a migration; empty for a
// trial read that writes nothing.
AppConfig parse(const QByteArray &bytes, const QString &backupOf, qint64 *versionOut = nullptr)
{
    const JsonDocument document(bytes);
    const JsonIn root = document.root();
    json::expectObject(root, "config.json");
    const qint64 version = ConfigRepo::detectVersion(root);
    // Set before migration and conversion, and holds the version found in the bytes, not the one
    // stamped on the tree below. That is how loadWithRecovery learns that the file was newer.
    if (versionOut)
        *versionOut = version;
    if (version == AppConfig::kCurrentSchemaVersion)
        return AppConfig::fromJson(root);
    // Migrations edit a tree, and a newer file is read as the current version; both are
    // rare enough that the slower tree costs nothing that matters.
    Json tree = Json::parse(bytes.begin(), bytes.end());
    // A newer document skips both backup and migration here; its copy is made by the first save.
    // For an older one the backup comes first, so a migration that throws leaves the original
    // bytes stored twice.
    if (version < AppConfig::kCurrentSchemaVersion) {
        if (!backupOf.isEmpty())
            backup(backupOf, bytes, version);
        migrate(version, tree);
    }
    // Stamped for both paths, so fromJson sees the current version whether the tree was migrated
    // or came from a newer file.
    tree["schemaVersion"] = AppConfig::kCurrentSchemaVersion;
    return AppConfig::fromJson(tree);
}

// The schema version of a document newer than ours, else 0 (also when it does not parse).
qint64 newerVersionOf(const QByteArray &bytes)
{
    try {
        const JsonDocument document(bytes);
        const JsonIn root = document.root();
        json::expectObject(root, "config.json");
        const qint64 version = ConfigRepo::detectVersion(root);
        return version > AppConfig::kCurrentSchemaVersion ? version : 0;
    } catch (...) {
        return 0;
    }
}

// An exception_ptr can only be examined by rethrowing it, hence the throw and catch within one
// function. A ConfigError with another code counts as an unreadable file, not as a failed upgrade.
bool isMigrationFailure(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ConfigError &e) {
        return e.code() == QStringLiteral("migrationFailed");
    } catch (...) {
        return false;
    }
}

QString whatOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

} // namespace

ConfigRepo::ConfigRepo(AppScope &) : ConfigRepo() {}

ConfigRepo::ConfigRepo()
{
    m_io.setMaxThreadCount(1);
}

// An empty folder behaves like the default constructor, since configPath then falls back to the
// application support folder.
ConfigRepo::ConfigRepo(QString folder) : m_folder(std::move(folder))
{
    m_io.setMaxThreadCount(1);
}

ConfigRepo::~ConfigRepo()
{
    // Queued jobs use m_newerVersion, the mutex and the notices, which are declared after m_io and
    // so destroyed before it. Waiting here lets the jobs finish while those members still exist.
    m_io.waitForDone();
}

QString ConfigRepo::configPath() const
{
    return (m_folder.isEmpty() ? applicationSupportFolder() : m_folder) + QStringLiteral("/config.json");
}

// Not coroutines themselves: GCC 12 destroys temporaries of a co_await expression twice,
// so the jobs are handed over outside one.
QCoro::Task<AppConfig> ConfigRepo::load()
{
    // The path is worked out on the caller's thread at the time of the call, so a change of
    // environment while the job waits in the queue does not redirect it.
    return runInBackground(m_io, [this, path = configPath()] {
        LoadOutcome outcome = loadWithRecovery(path);
        // Overwritten by each load that succeeds, also with 0; a load that throws leaves the
        // earlier value in place.
        m_newerVersion = outcome.newerVersion;
        if (!outcome.unreadableName.isEmpty())
            addNotice(restoredNotice(outcome.unreadableName));
        return std::move(outcome.config);
    });
}

QCoro::Task<> ConfigRepo::save(AppConfig config)
{
    return runInBackground(m_io, [this, path = configPath(), config = std::move(config)] {
        if (m_newerVersion == 0) {
            saveFile(path, config);
            return;
        }
        // The file a newer version wrote is kept before anything replaces it.
        QString kept;
        io::DurableWriteOptions options {.keepPrevious = true};
        // Looks at the file as it is at the time of the save instead of relying on the remembered
        // version: if it has since gone or is no longer newer, no copy is made and no notice is
        // given.
        options.beforeReplace = [&](const QString &target) {
            if (!QFile::exists(target))
                return;
            const QByteArray current = readAll(target);
            if (const qint64 version = newerVersionOf(current)) {
                const QString backupPath = path + QStringLiteral(".backup-v") + QString::number(version);
                io::writeDurably(backupPath, current, {.lock = false});
                logger().i(QStringLiteral("Kept the newer version's file as ") + backupPath);
                kept = newerVersionNotice(version);
            }
        };
        io::writeDurably(path, encode(config), options);
        logger().i(QStringLiteral("Config saved successfully"));
        // Reached only once the write has succeeded. After a failed save the version stays set, so
        // the next attempt goes through the copying step again, and the user is not told of a copy
        // for a save that failed.
        m_newerVersion = 0;
        if (!kept.isEmpty())
            addNotice(kept);
    });
}

QStringList ConfigRepo::takeUserNotices()
{
    std::lock_guard lock(m_noticesMutex);
    // Empties the list in the same locked step that reads it, so a notice added by a running job
    // is handed out once, in this call or the next.
    return std::exchange(m_notices, {});
}

void ConfigRepo::addNotice(const QString &text)
{
    std::lock_guard lock(m_noticesMutex);
    m_notices.append(text);
}

QString ConfigRepo::restoredNotice(const QString &unreadableName)
{
    return QStringLiteral("Your settings file could not be read; the previous copy was restored and the unreadable "
                          "file kept as ")
        + unreadableName + QStringLiteral(".");
}

QString ConfigRepo::newerVersionNotice(qint64 version)
{
    return QStringLiteral("Settings were made by a newer Orvanta; a copy was kept as config.json.backup-v")
        + QString::number(version);
}

qint64 ConfigRepo::detectVersion(JsonIn root)
{
    const auto v = json::optional(root, "schemaVersion");
    // A null schemaVersion counts as missing too, because json::optional returns none for both.
    if (!v)
        return 1;
    json::expectKind(*v, "schemaVersion", JsonKind::integer);
    // An integer above the signed range, such as 9223372036854775808, cannot be returned as
    // qint64. INT64_MAX stands for it, so the document still counts as newer than ours.
    if (v->isUnsigned())
        return INT64_MAX;
    return v->int64();
}

AppConfig ConfigRepo::loadFile(const QString &path)
{
    if (!QFile::exists(path)) {
        logger().i(QStringLiteral("No config.json found — first run, returning empty config"));
        return AppConfig::firstRun();
    }
    return parse(readAll(path), path);
}

ConfigRepo::LoadOutcome ConfigRepo::loadWithRecovery(const QString &path)
{
    LoadOutcome outcome;
    // A missing file means a first run even when a config.json.previous exists; recovery is only
    // for a file that is there but fails to load.
    if (!QFile::exists(path)) {
        outcome.config = loadFile(path);
        return outcome;
    }
    std::exception_ptr failure;
    QByteArray bytes;
    try {
        bytes = readAll(path);
        qint64 version = 0;
        outcome.config = parse(bytes, path, &version);
        if (version > AppConfig::kCurrentSchemaVersion)
            outcome.newerVersion = version;
        return outcome;
    } catch (...) {
        // Kept so that the caller gets the error about config.json itself if recovery turns out to
        // be impossible. When reading failed, bytes is still empty and newerVersionOf gives 0, so
        // recovery may go on.
        failure = std::current_exception();
    }
    // An upgrade that failed is no unreadable file, and a newer version's file is never
    // replaced: both end the load as before.
    if (isMigrationFailure(failure) || newerVersionOf(bytes) != 0)
        std::rethrow_exception(failure);
    // The previous copy and the kept file belong beside the real file, which may be in another
    // folder when config.json is a symbolic link.
    const QString target = io::resolveSymlinks(path);
    const QString previous = target + QStringLiteral(".previous");
    if (!QFile::exists(previous))
        std::rethrow_exception(failure);
    QByteArray previousBytes;
    try {
        previousBytes = readAll(previous);
        // A trial run: the empty backupOf stops parse from writing a backup, and the result is
        // dropped. Nothing on disk changes until the previous copy has proved loadable, migration
        // included.
        parse(previousBytes, QString());
    } catch (...) {
        logger().w(QStringLiteral("config.json.previous cannot be read either: ") + whatOf(std::current_exception()));
        std::rethrow_exception(failure);
    }

    // Held until the function returns, which is why the write below passes lock = false.
    io::DurableLock lock(target);
    const QFileInfo targetInfo(target);
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString name = targetInfo.fileName() + QStringLiteral(".unreadable-") + stamp;
    // The stamp has a resolution of one second, so a second unreadable file within that second
    // gets "-2" after it, the next "-3", and no earlier one is overwritten.
    for (int n = 2; QFileInfo::exists(targetInfo.absolutePath() + u'/' + name); ++n)
        name = targetInfo.fileName() + QStringLiteral(".unreadable-") + stamp + u'-' + QString::number(n);
    const QString kept = targetInfo.absolutePath() + u'/' + name;
    // A second name first, so config.json never disappears; a rename when links fail.
    if (::link(QFile::encodeName(target).constData(), QFile::encodeName(kept).constData()) != 0
        && ::rename(QFile::encodeName(target).constData(), QFile::encodeName(kept).constData()) != 0)
        throw io::FileSystemError(QStringLiteral("keep unreadable file"), kept,
                                  QString::fromLocal8Bit(std::strerror(errno)));
    io::writeDurably(target, previousBytes, {.lock = false});
    logger().w(QStringLiteral("config.json could not be read (") + whatOf(failure)
               + QStringLiteral("); restored config.json.previous and kept the unreadable file as ") + name);
    qint64 version = 0;
    // Parsed again, now with the real path, so an older previous copy gets its backup before it is
    // upgraded. It may also come from a newer version, and then the first save must keep a copy of
    // it as well.
    outcome.config = parse(previousBytes, path, &version);
    if (version > AppConfig::kCurrentSchemaVersion)
        outcome.newerVersion = version;
    outcome.unreadableName = name;
    return outcome;
}

QByteArray ConfigRepo::encode(const AppConfig &config)
{
    // The next file is about as long as the last: one allocation, no regrowth copies.
    static std::atomic<std::size_t> lastSize {64 * 1024};
    // Reserves an eighth more than the last size: 65536 bytes at first give 73728. The number is
    // only a hint shared between threads, so relaxed ordering is enough; a stale value costs an
    // allocation and does not alter the output.
    JsonWriter out(lastSize.load(std::memory_order_relaxed) * 9 / 8);
    // The current version is written whatever the configuration object carries, matching the
    // layout that write produces.
    config.copyWith({.schemaVersion = AppConfig::kCurrentSchemaVersion}).write(out);
    const std::string &text = out.text();
    lastSize.store(text.size(), std::memory_order_relaxed);
    return QByteArray(text.data(), qsizetype(text.size()));
}

void ConfigRepo::saveFile(const QString &path, const AppConfig &config)
{
    io::writeDurably(path, encode(config), {.keepPrevious = true});
    logger().i(QStringLiteral("Config saved successfully"));
}

void ConfigRepo::pruneBackups(const QString &folder)
{
    static const QRegularExpression pattern(QStringLiteral("^config\\.json\\.backup-v(\\d+)$"));
    struct Backup {
        QString path;
        QString digits; // compared as a number of any length
    };
    std::vector<Backup> backups;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        const auto m = pattern.match(entry.fileName());
        if (m.hasMatch()) {
            QString digits = m.captured(1);
            // Leading zeros go, so that length can stand for magnitude: "007" becomes "7", while
            // "000" keeps one digit and becomes "0".
            while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
                digits.remove(0, 1);
            backups.push_back({entry.absoluteFilePath(), digits});
        }
    }
    if (backups.size() <= 3)
        return;
    // Newest first. Without leading zeros the longer string is the larger number, and equal
    // lengths compare digit by digit, so "10" comes before "9" and "12" before "11". No conversion
    // means no overflow, however long the number in a file name.
    std::sort(backups.begin(), backups.end(), [](const Backup &a, const Backup &b) {
        return a.digits.size() != b.digits.size() ? a.digits.size() > b.digits.size() : a.digits > b.digits;
    });
    // The first three entries stay: with versions 1 to 5 present, 5, 4 and 3 are kept while 2 and
    // 1 are removed. The first removal that fails throws, leaving the remaining older backups in
    // place.
    for (std::size_t i = 3; i < backups.size(); ++i) {
        if (!QFile::remove(backups[i].path))
            throw io::FileSystemError(QStringLiteral("delete backup"), backups[i].path,
                                      QStringLiteral("cannot remove"));
        logger().i(QStringLiteral("Pruned old backup: ") + backups[i].path);
    }
}

} // namespace orvanta::app
