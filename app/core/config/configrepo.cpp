// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/configrepo.h"

#include "core/config/appfolders.h"
#include "core/config/migrations.h"
#include "core/errors/errors.h"
#include "core/logging/taggedlogger.h"
#include "core/state/background.h"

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
#include <unistd.h>

namespace orvanta::app {

namespace {

const TaggedLogger &logger()
{
    static const TaggedLogger instance(QStringLiteral("ConfigRepo"));
    return instance;
}

QString systemReason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

[[noreturn]] void fail(const QString &operation, const QString &path, int err = errno)
{
    throw FileSystemError(operation, path, systemReason(err));
}

// Keeps two saves in one process from sharing the temporary file.
std::mutex g_saveMutex;

void writeAll(int fd, const QByteArray &bytes, const QString &path)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            fail(QStringLiteral("write"), path, err);
        }
        data += n;
        left -= n;
    }
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail(QStringLiteral("open folder"), folder);
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        fail(QStringLiteral("sync folder"), folder, err);
    }
    ::close(fd);
}

void backupAndMigrate(const QString &path, qint64 version, Json &root)
{
    const QString backup = path + QStringLiteral(".backup-v") + QString::number(version);
    if (QFile::exists(backup) && !QFile::remove(backup))
        throw FileSystemError(QStringLiteral("replace backup"), backup, QStringLiteral("cannot remove"));
    QFile source(path);
    if (!source.copy(backup))
        throw FileSystemError(QStringLiteral("copy"), backup, source.errorString());
    logger().i(QStringLiteral("Created pre-migration backup: ") + backup);
    ConfigRepo::pruneBackups(QFileInfo(path).absolutePath());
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

} // namespace

FileSystemError::FileSystemError(const QString &operation, const QString &path, const QString &reason)
    : std::runtime_error((operation + QStringLiteral(" failed for ") + path + QStringLiteral(": ") + reason)
                             .toStdString())
    , m_path(path)
{
}

ConfigRepo::ConfigRepo(AppScope &) : ConfigRepo() {}

ConfigRepo::ConfigRepo()
{
    m_io.setMaxThreadCount(1);
}

ConfigRepo::ConfigRepo(QString folder) : m_folder(std::move(folder))
{
    m_io.setMaxThreadCount(1);
}

ConfigRepo::~ConfigRepo()
{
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
    return runInBackground(m_io, [path = configPath()] { return loadFile(path); });
}

QCoro::Task<> ConfigRepo::save(AppConfig config)
{
    return runInBackground(m_io, [path = configPath(), config = std::move(config)] { saveFile(path, config); });
}

qint64 ConfigRepo::detectVersion(JsonIn root)
{
    const auto v = json::optional(root, "schemaVersion");
    if (!v)
        return 1;
    json::expectKind(*v, "schemaVersion", JsonKind::integer);
    if (v->isUnsigned())
        return INT64_MAX;
    return v->int64();
}

AppConfig ConfigRepo::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.exists()) {
        logger().i(QStringLiteral("No config.json found — first run, returning empty config"));
        return AppConfig::firstRun();
    }
    if (!file.open(QIODevice::ReadOnly))
        throw FileSystemError(QStringLiteral("read"), path, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileSystemError(QStringLiteral("read"), path, file.errorString());
    file.close();

    const JsonDocument document(bytes);
    const JsonIn root = document.root();
    json::expectObject(root, "config.json");
    const qint64 version = detectVersion(root);
    if (version == AppConfig::kCurrentSchemaVersion)
        return AppConfig::fromJson(root);
    // Migrations edit a tree, and a newer file is read as the current version; both are
    // rare enough that the slower tree costs nothing that matters.
    Json tree = Json::parse(bytes.begin(), bytes.end());
    if (version < AppConfig::kCurrentSchemaVersion)
        backupAndMigrate(path, version, tree);
    tree["schemaVersion"] = AppConfig::kCurrentSchemaVersion;
    return AppConfig::fromJson(tree);
}

QByteArray ConfigRepo::encode(const AppConfig &config)
{
    // The next file is about as long as the last: one allocation, no regrowth copies.
    static std::atomic<std::size_t> lastSize {64 * 1024};
    JsonWriter out(lastSize.load(std::memory_order_relaxed) * 9 / 8);
    config.copyWith({.schemaVersion = AppConfig::kCurrentSchemaVersion}).write(out);
    const std::string &text = out.text();
    lastSize.store(text.size(), std::memory_order_relaxed);
    return QByteArray(text.data(), qsizetype(text.size()));
}

void ConfigRepo::saveFile(const QString &path, const AppConfig &config)
{
    const QByteArray bytes = encode(config);
    const QString folder = QFileInfo(path).absolutePath();
    const QString tmp = path + QStringLiteral(".tmp");
    std::lock_guard lock(g_saveMutex);
    if (!QDir().mkpath(folder))
        throw FileSystemError(QStringLiteral("create folder"), folder, QStringLiteral("mkpath failed"));
    const QByteArray tmpName = QFile::encodeName(tmp);
    const int fd = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        fail(QStringLiteral("open"), tmp);
    // A half-written copy on a full disk would only hold the space the next save needs.
    struct RemoveUnlessRenamed {
        const QByteArray &name;
        bool renamed = false;
        ~RemoveUnlessRenamed()
        {
            if (!renamed)
                ::unlink(name.constData());
        }
    } cleanup { tmpName };
    writeAll(fd, bytes, tmp);
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        fail(QStringLiteral("sync"), tmp, err);
    }
    if (::close(fd) != 0)
        fail(QStringLiteral("close"), tmp);
    if (::rename(tmpName.constData(), QFile::encodeName(path).constData()) != 0)
        fail(QStringLiteral("rename"), path);
    cleanup.renamed = true;
    syncFolder(folder);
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
            while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
                digits.remove(0, 1);
            backups.push_back({entry.absoluteFilePath(), digits});
        }
    }
    if (backups.size() <= 3)
        return;
    std::sort(backups.begin(), backups.end(), [](const Backup &a, const Backup &b) {
        return a.digits.size() != b.digits.size() ? a.digits.size() > b.digits.size() : a.digits > b.digits;
    });
    for (std::size_t i = 3; i < backups.size(); ++i) {
        if (!QFile::remove(backups[i].path))
            throw FileSystemError(QStringLiteral("delete backup"), backups[i].path, QStringLiteral("cannot remove"));
        logger().i(QStringLiteral("Pruned old backup: ") + backups[i].path);
    }
}

} // namespace orvanta::app
