// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/logging/logsetup.h"

#include "core/logging/logcategories.h"
#include "core/logging/loghandler.h"
#include "core/logging/rotatingfilesink.h"
#include "core/logging/taggedlogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace orvanta::app {

namespace {

// Picks the log folder from the environment, shifts a full log file out of the way and builds the
// spdlog logger that becomes the process default. setupLogging ties the steps together: message
// handler, console sink, folder, rotation, file sink, then the default logger. A failure on the
// file side is only kept as text while the sinks are gathered and is reported once the new logger
// is in place, so that the warning goes through it.
const TaggedLogger &logger()
{
    static const TaggedLogger instance(QStringLiteral("Logging"), lcLogging());
    return instance;
}

QString envPath(const char *name)
{
    const QByteArray value = qgetenv(name);
    return QFile::decodeName(value);
}

} // namespace

QString logFolder()
{
    // An unset, empty or relative value is not an absolute path and falls through to HOME: "state"
    // is ignored, while "/data/state" gives "/data/state/orvanta/logs".
    const QString state = envPath("XDG_STATE_HOME");
    if (QDir::isAbsolutePath(state))
        return state + QStringLiteral("/orvanta/logs");
    if (!qEnvironmentVariableIsSet("HOME"))
        return QStringLiteral("/tmp/orvanta/logs");
    return envPath("HOME") + QStringLiteral("/.local/state/orvanta/logs");
}

bool rotateLogs(const QString &folder, qint64 rotationBytes)
{
    const QString current = folder + QStringLiteral("/orvanta.log");
    const QFileInfo info(current);
    // A missing file counts as success. The limit itself already rotates: with 5242880 bytes, a
    // file of 5242879 stays and one of 5242880 is shifted.
    if (!info.exists() || info.size() < rotationBytes)
        return true;
    const bool ok = shiftLogFiles(folder);
    if (!ok)
        logger().w(QStringLiteral("Log rotation incomplete in ") + folder);
    return ok;
}

QString setupLogging(const QString &folder, qint64 rotationBytes)
{
    installLogHandler();
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::vector<spdlog::sink_ptr> sinks{console};
    QString path;
    QString problem;
    if (QDir().mkpath(folder)) {
        // Done before the sink opens the file. The result can be ignored, because the sink appends
        // to whatever file is left.
        rotateLogs(folder, rotationBytes);
        path = folder + QStringLiteral("/orvanta.log");
        try {
            sinks.push_back(std::make_shared<RotatingLogFileSink>(folder, rotationBytes));
        } catch (const spdlog::spdlog_ex &e) {
            problem = QString::fromUtf8(e.what());
            path.clear();
        }
    } else {
        problem = QStringLiteral("cannot create ") + folder;
    }
    auto root = std::make_shared<spdlog::logger>("orvanta", sinks.begin(), sinks.end());
    root->set_pattern("%Y-%m-%d %H:%M:%S.%e %^%l%$ %v");
    root->set_level(spdlog::level::debug);
    // Every record reaches the file at once, so a crash loses nothing already logged.
    root->flush_on(spdlog::level::debug);
    spdlog::set_default_logger(root);
    if (!problem.isEmpty())
        logger().w(QStringLiteral("Log file unavailable, console only: ") + problem);
    return path;
}

} // namespace orvanta::app
