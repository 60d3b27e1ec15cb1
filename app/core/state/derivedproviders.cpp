// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/derivedproviders.h"

#include "core/errors/errorhandlers.h"
#include "core/errors/errors.h"
#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/framescheduler.h"
#include "core/state/workspacefolderaccess.h"

namespace orvanta::app {

namespace {

// Derives the active workspace id, the presenter identity and the active workspace from the
// in-memory configuration. Each provider computes its value on construction and again on every
// stateChanged, and emits changed only when the result differs from the stored one. The workspace
// provider also opens the workspace's storage folder after a frame and releases it when the value
// moves on; a generation counter discards opens that a later change has overtaken.
const TaggedLogger &activeLogger()
{
    static const TaggedLogger instance(QStringLiteral("activeWorkspaceProvider"), lcState());
    return instance;
}

QCoro::Task<> safeResolve(WorkspaceFolderAccess &folders, Workspace workspace)
{
    // Only BookmarkError ends here, as a warning; any other exception leaves the coroutine for
    // whoever runs it.
    try {
        QCoro::Task<QString> resolving = folders.resolveStorageFolder(std::move(workspace));
        co_await std::move(resolving);
    } catch (const BookmarkError &error) {
        activeLogger().w(QStringLiteral("resolveStorageFolder threw ") + QString::fromLatin1(error.typeName())
            + QStringLiteral(" — continuing with cached path"));
    }
}

} // namespace

// --- activeWorkspaceIdProvider

ActiveWorkspaceIdProvider::ActiveWorkspaceIdProvider(AppScope &scope)
    : ActiveWorkspaceIdProvider(scope.get<AppConfigNotifier>())
{
}

ActiveWorkspaceIdProvider::ActiveWorkspaceIdProvider(AppConfigNotifier &config)
    : m_config(config)
{
    connect(&config, &AppConfigNotifier::stateChanged, this, &ActiveWorkspaceIdProvider::recompute);
    // A configuration that loaded earlier sends no new signal for it, so its id is picked up here,
    // without emitting changed.
    if (const AppConfig *c = config.state().data())
        m_value = c->activeWorkspaceId();
}

void ActiveWorkspaceIdProvider::recompute()
{
    const AppConfig *c = m_config.state().data();
    // Loading and a failed load both give a null c, so either one clears the id.
    std::optional<QString> next = c ? c->activeWorkspaceId() : std::nullopt;
    if (next == m_value)
        return;
    // Stored before the signal, so slots that read value() see the new id.
    m_value = std::move(next);
    Q_EMIT changed();
}

// --- globalPresenterIdentityProvider

GlobalPresenterIdentityProvider::GlobalPresenterIdentityProvider(AppScope &scope)
    : GlobalPresenterIdentityProvider(scope.get<AppConfigNotifier>())
{
}

GlobalPresenterIdentityProvider::GlobalPresenterIdentityProvider(AppConfigNotifier &config)
    : m_config(config)
{
    connect(&config, &AppConfigNotifier::stateChanged, this, &GlobalPresenterIdentityProvider::recompute);
    if (const AppConfig *c = config.state().data())
        m_value = c->globalSettings().presenterIdentity();
}

void GlobalPresenterIdentityProvider::recompute()
{
    const AppConfig *c = m_config.state().data();
    // No configuration and a configuration without an identity both end as nullopt and compare
    // equal.
    std::optional<PresenterIdentity> next = c ? c->globalSettings().presenterIdentity() : std::nullopt;
    if (next == m_value)
        return;
    m_value = std::move(next);
    Q_EMIT changed();
}

// --- activeWorkspaceProvider

ActiveWorkspaceProvider::ActiveWorkspaceProvider(AppScope &scope)
    : ActiveWorkspaceProvider(
        scope.get<AppConfigNotifier>(), scope.get<WorkspaceFolderAccess>(), scope.get<FrameScheduler>())
{
}

ActiveWorkspaceProvider::ActiveWorkspaceProvider(
    AppConfigNotifier &config, WorkspaceFolderAccess &folders, FrameScheduler &scheduler)
    : m_config(config)
    , m_folders(folders)
    , m_scheduler(scheduler)
{
    connect(&config, &AppConfigNotifier::stateChanged, this, &ActiveWorkspaceProvider::recompute);
    // The first computation runs its side effects like every later one.
    recompute();
}

ActiveWorkspaceProvider::~ActiveWorkspaceProvider()
{
    dispose();
}

const Workspace *ActiveWorkspaceProvider::workspace() const
{
    const auto *selected = m_value.data();
    // Null covers two layers: no data yet, or data holding no workspace. The pointer leads into
    // m_value, so it is good only until the next recompute.
    return selected && *selected ? &**selected : nullptr;
}

QString ActiveWorkspaceProvider::workspaceId() const
{
    const Workspace *w = workspace();
    return w ? w->id() : QString();
}

ActiveWorkspaceProvider::Value ActiveWorkspaceProvider::select(const AsyncValue<AppConfig> &config)
{
    if (config.isLoading())
        return Value::loading();
    if (const auto *failure = config.failure())
        return Value::failure(failure->error, failure->text);
    const AppConfig &c = *config.data();
    // With workspaces a and b, id b returns a copy of b; id x runs off the loop and gives data
    // holding nullopt, not a failure.
    if (c.activeWorkspaceId()) {
        for (const Workspace &w : c.workspaces())
            if (w.id() == *c.activeWorkspaceId())
                return Value::data(w);
    }
    return Value::data(std::nullopt);
}

void ActiveWorkspaceProvider::recompute()
{
    Value next = select(m_config.state());
    // m_value starts as loading, so without m_computed a first run during loading would count as
    // no change.
    if (m_computed && next == m_value)
        return;
    const bool notify = m_computed;
    m_computed = true;
    // Raises the generation before the new value is scheduled: a callback that captured 1 finds 2
    // and returns.
    dispose();
    m_value = std::move(next);
    if (const auto *selected = m_value.data()) {
        const AppConfig &c = *m_config.state().data();
        if (!*selected && c.activeWorkspaceId()) {
            activeLogger().w(QStringLiteral("activeWorkspaceId ") + *c.activeWorkspaceId()
                + QStringLiteral(" not found in workspaces list — treating as null"));
        } else if (*selected) {
            const quint64 generation = m_generation;
            Workspace workspace = **selected;
            m_scheduler.afterNextFrame(this, [this, generation, workspace] {
                // A change before the frame cancels the resolve; nothing is then owed.
                if (generation != m_generation)
                    return;
                // Recorded before the resolve starts, so a change while it is still running also
                // releases the folder.
                m_opened = workspace;
                launchGuarded(safeResolve(m_folders, workspace));
            });
        }
    }
    if (notify)
        Q_EMIT changed();
}

void ActiveWorkspaceProvider::dispose()
{
    ++m_generation;
    // Empty when the frame never came, so a folder that was never asked for is not released.
    if (m_opened) {
        launchGuarded(m_folders.releaseStorageFolder(*std::move(m_opened)));
        // A moved-from optional still counts as filled; without reset() the next dispose would
        // release again.
        m_opened.reset();
    }
}

} // namespace orvanta::app
