// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QUrl>

#include <functional>

namespace orvanta::host {

/// Shows a file selected in the desktop's file manager through the freedesktop
/// FileManager1 D-Bus interface; where no file manager answers, opens the file's folder.
class FileManagerRevealer : public QObject {
    Q_OBJECT
public:
    using OpenFolder = std::function<bool(const QUrl &folder)>;

    /// openFolder defaults to QDesktopServices::openUrl.
    explicit FileManagerRevealer(QDBusConnection bus = QDBusConnection::sessionBus(), OpenFolder openFolder = {},
                                 QObject *parent = nullptr);

    /// Asks the file manager; `done` runs once the request was handed over (or the
    /// fallback ran), on this thread.
    void reveal(const QString &path, std::function<void()> done);

private:
    void fallback(const QString &path);

    QDBusConnection m_bus;
    OpenFolder m_openFolder;
};

} // namespace orvanta::host
