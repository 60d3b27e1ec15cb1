// SPDX-License-Identifier: GPL-3.0-or-later
#include "finder/filemanagerrevealer.h"

#include "common/logcategories.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>

namespace orvanta::host {

// Asks the desktop's file manager over D-Bus to select a file and opens the containing folder when
// that cannot be done. The request is asynchronous: reveal() returns at once and the reply, an
// error or the timeout arrives later through the event loop. Each of these paths ends in the
// caller's done callback, after the fallback if one was needed. The folder opener can be replaced
// through the constructor.
FileManagerRevealer::FileManagerRevealer(QDBusConnection bus, OpenFolder openFolder, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_openFolder(std::move(openFolder))
{
    if (!m_openFolder)
        m_openFolder = [](const QUrl &folder) { return QDesktopServices::openUrl(folder); };
}

void FileManagerRevealer::reveal(const QString &path, std::function<void()> done)
{
    // Without a bus there is nothing to wait for, so done runs before reveal() returns.
    if (!m_bus.isConnected()) {
        fallback(path);
        done();
        return;
    }
    QDBusMessage msg = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    // ShowItems takes a list of URIs and a startup id, left empty here. Full encoding turns a
    // space into %20.
    msg << QStringList { QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) } << QString();
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(msg, 5000), this);
    // Using this as context drops the callback if the revealer is destroyed first; done then does
    // not run.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, path, done] {
        watcher->deleteLater();
        if (watcher->isError()) {
            qCWarning(lcFileManager).noquote()
                << "ShowItems failed:" << watcher->error().message() << "- opening the folder instead";
            fallback(path);
        }
        done();
    });
}

void FileManagerRevealer::fallback(const QString &path)
{
    const QFileInfo info(path);
    // A folder is opened itself, anything else through its parent: "/a/b.txt" opens "/a".
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    if (!m_openFolder(QUrl::fromLocalFile(folder)))
        qCWarning(lcFileManager).noquote() << "could not open" << folder;
}

} // namespace orvanta::host
