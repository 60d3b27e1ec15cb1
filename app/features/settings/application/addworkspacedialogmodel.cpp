// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/application/addworkspacedialogmodel.h"

#include "core/errors/errorhandlers.h"
#include "core/notices/noticequeue.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/theme/themepresetregistry.h"
#include "features/settings/application/failuremessage.h"
#include "features/settings/application/settingsselection.h"
#include "features/settings/domain/configoperations.h"
#include "features/workspace/data/bookmarkchannel.h"
#include "features/workspace/data/workspacerepo.h"

#include <QPointer>

namespace orvanta::app::settings {

// Holds what the user enters for a new workspace and creates it through WorkspaceRepo. All
// changeable properties share the signal changed(), so whatever alters a member must emit it; the
// name error and canSubmit are computed anew on each read. Choosing a folder and submitting are
// coroutines that can outlive this object, so after a wait they check a QPointer before they touch
// members.
AddWorkspaceDialogModel::AddWorkspaceDialogModel(QObject *parent)
    : AddWorkspaceDialogModel(AppScope::require(), parent)
{
}

AddWorkspaceDialogModel::AddWorkspaceDialogModel(AppScope &scope, QObject *parent)
    : QObject(parent)
    , m_scope(scope)
{
    // Sets the preset key, which would otherwise start out empty.
    reset();
}

void AddWorkspaceDialogModel::reset()
{
    m_name.clear();
    m_folder.reset();
    m_error.clear();
    m_submitting = false;
    // The fallback when the configuration is not loaded, no workspace is active, or the active one
    // has no preset as its theme override.
    m_presetKey = QStringLiteral("krellinLight");
    if (const auto *saved = m_scope.get<AppConfigNotifier>().state().data())
        if (const auto active = activeWorkspaceOrNull(*saved))
            if (active->themeOverride() && active->themeOverride()->isPreset())
                m_presetKey = active->themeOverride()->asPreset()->name;
    Q_EMIT changed();
}

void AddWorkspaceDialogModel::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT changed();
}

QString AddWorkspaceDialogModel::nameError() const
{
    // Names are compared without outer spaces and case, so " Team A " clashes with "team a". An
    // empty name gives no error here; canSubmit refuses it. Until the configuration is loaded, no
    // clash is found.
    const QString key = m_name.trimmed().toLower();
    const auto *saved = m_scope.get<AppConfigNotifier>().state().data();
    if (key.isEmpty() || !saved)
        return {};
    for (const auto &w : saved->workspaces())
        if (w.name().trimmed().toLower() == key)
            return QStringLiteral("A workspace with this name already exists");
    return {};
}

QString AddWorkspaceDialogModel::folderText() const
{
    return m_folder ? m_folder->resolvedPath() : QStringLiteral("Default (app-managed)");
}

void AddWorkspaceDialogModel::setPresetKey(const QString &key)
{
    // A key the registry does not know is ignored without an error, and the current preset stays.
    if (key == m_presetKey || !ThemePresetRegistry::byName(key))
        return;
    m_presetKey = key;
    Q_EMIT changed();
}

QVariantList AddWorkspaceDialogModel::presets()
{
    QVariantList list;
    for (const auto &p : ThemePresetRegistry::all())
        list.append(QVariantMap { { QStringLiteral("key"), p.key }, { QStringLiteral("label"), p.label } });
    return list;
}

bool AddWorkspaceDialogModel::canSubmit() const
{
    // The submitting flag keeps a second click from creating the workspace twice while the first
    // request is still running.
    return !m_name.trimmed().isEmpty() && nameError().isEmpty() && !m_submitting;
}

void AddWorkspaceDialogModel::chooseFolder()
{
    launchGuarded(chooseFolderTask());
}

QCoro::Task<> AddWorkspaceDialogModel::chooseFolderTask()
{
    QPointer<AddWorkspaceDialogModel> self(this);
    try {
        QCoro::Task<std::optional<SecurityScopedBookmark>> picking
            = m_scope.get<FileSystemBridge>().pickFolderWithBookmark();
        const std::optional<SecurityScopedBookmark> picked = co_await std::move(picking);
        // A cancelled picker returns no value and leaves the earlier choice as it was.
        if (self && picked) {
            m_folder = picked;
            Q_EMIT changed();
        }
    } catch (...) {
        // current_exception() holds the error only while the handler runs, so the message is taken
        // here.
        const QString message = userMessageOf(std::current_exception());
        if (self) {
            m_error = message;
            Q_EMIT changed();
        }
    }
}

void AddWorkspaceDialogModel::submit()
{
    if (canSubmit())
        launchGuarded(submitTask());
}

QCoro::Task<> AddWorkspaceDialogModel::submitTask()
{
    QPointer<AddWorkspaceDialogModel> self(this);
    // The scope is kept in a local because m_scope cannot be read once this object is gone, and
    // the steps after the wait still need it.
    AppScope &scope = m_scope;
    // Set before the first wait, so canSubmit() is already false while the workspace is being
    // created. This task does not test canSubmit() itself; submit() does that.
    m_submitting = true;
    m_error.clear();
    Q_EMIT changed();
    const QString name = m_name.trimmed();
    // Stays without a value when no folder was chosen, the case the dialog shows as "Default
    // (app-managed)".
    std::optional<QString> folder;
    if (m_folder)
        folder = m_folder->resolvedPath();
    std::optional<Workspace> made;
    QString failure;
    try {
        QCoro::Task<Workspace> creating = m_scope.get<WorkspaceRepo>().create(name, folder, m_presetKey);
        made = co_await std::move(creating);
    } catch (...) {
        failure = userMessageOf(std::current_exception());
    }
    // An empty result is the sign of failure. The flag is reset so that the user can correct the
    // input and submit again.
    if (!made) {
        if (self) {
            m_submitting = false;
            m_error = failure;
            Q_EMIT changed();
        }
        co_return;
    }
    // The workspace exists from here on, so it is selected and announced even when the dialog has
    // been destroyed in the meantime.
    scope.get<SettingsSelectedWorkspaceIdNotifier>().set(made->id());
    scope.get<NoticeQueue>().showSnackBar(QStringLiteral("Workspace '%1' created").arg(made->name()));
    if (!self)
        co_return;
    m_submitting = false;
    Q_EMIT changed();
    Q_EMIT created(made->id());
}

} // namespace orvanta::app::settings
