// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/logging/taggedlogger.h"
#include "features/recordingslist/domain/recordinglistentry.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace orvanta::app {

class AppScope;
class AppConfigNotifier;
class FinderRevealer;
class RecordingsListLoader;
class Scheduler;
class WorkspaceRepo;

/// The recordings list's state: scans its folder when shown and every 2 s while shown,
/// starts over when the folder changes, and keeps the entries on screen when a periodic
/// scan fails. The folder is given directly, or found from a workspace id by the one rule
/// for where recordings go (the policy's output folder, else the storage folder's
/// "recordings").
class RecordingsList : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// The folder scanned; empty: none configured.
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY folderChanged)
    /// When set, the folder is that workspace's recordings folder.
    Q_PROPERTY(QString workspaceId READ workspaceId WRITE setWorkspaceId NOTIFY workspaceIdChanged)
    Q_PROPERTY(int maxEntries READ maxEntries WRITE setMaxEntries NOTIFY entriesChanged)
    /// What the list shows: "notConfigured", "loading", "error", "empty" or "entries".
    Q_PROPERTY(QString view READ view NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    /// The rows shown (at most maxEntries), as maps: path, name, shortPath, meta, and for
    /// each sibling (audio, transcript) hasX, xPath, xLine.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY entriesChanged)
    /// "+k more recording(s) in folder.", or empty.
    Q_PROPERTY(QString moreText READ moreText NOTIFY entriesChanged)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    explicit RecordingsList(QObject *parent = nullptr);
    explicit RecordingsList(AppScope &scope, QObject *parent = nullptr);
    ~RecordingsList() override;

    QString folder() const { return m_folder; }
    void setFolder(const QString &folder);
    QString workspaceId() const { return m_workspaceId; }
    void setWorkspaceId(const QString &id);
    int maxEntries() const { return m_max; }
    void setMaxEntries(int max);
    QString view() const;
    QString errorText() const { return m_error.value_or(QString()); }
    QVariantList rows() const;
    QString moreText() const;
    static QVariantMap texts();
    bool loading() const { return m_loading; }
    const std::vector<RecordingListEntry> &entries() const { return m_entries; }

    /// Scans the current folder again as an initial scan (the error view's Retry).
    Q_INVOKABLE void retry();
    /// Shows a file in the file manager; a failure goes to the global error handling.
    Q_INVOKABLE void reveal(const QString &path);

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void folderChanged();
    void workspaceIdChanged();
    void stateChanged();
    void entriesChanged();

private:
    void restart();
    void scheduleTick();
    QCoro::Task<> scan(QString path, bool initial);
    QCoro::Task<> resolveWorkspaceFolder(QString id);

    AppScope &m_scope;
    RecordingsListLoader &m_loader;
    Scheduler &m_scheduler;
    FinderRevealer &m_revealer;
    TaggedLogger m_log;
    QString m_folder;
    QString m_workspaceId;
    int m_max = 10;
    bool m_complete = false;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::vector<RecordingListEntry> m_entries;
    quint64 m_timer = 0;
    quint64 m_resolveGeneration = 0;
};

} // namespace orvanta::app
