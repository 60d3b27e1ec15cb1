// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/onboarding/application/onboardingcompletion.h"

#include "core/config/timestamp.h"
#include "core/errors/errors.h"
#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"
#include "core/notices/noticequeue.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "features/onboarding/application/onboardingnotifier.h"
#include "features/onboarding/domain/completionrules.h"
#include "features/workspace/data/workspacerepo.h"

namespace orvanta::app {

namespace {

// Carries out the end of onboarding: the collected draft becomes a stored workspace, a presenter
// identity and the active workspace. run() is the entry point; it refuses to overlap itself,
// awaits complete() and turns what that throws into log lines and snack bars. complete() awaits
// its steps one after another, since activation needs the id that creating or updating returns. An
// exception skips the remaining steps but undoes none.
const TaggedLogger &log()
{
    static const TaggedLogger logger(QStringLiteral("OnboardingCompletionStep"), lcOnboarding());
    return logger;
}

QString retryText(const QString &message)
{
    return QStringLiteral("Couldn't finish setup: ") + message + QStringLiteral(". Please try again.");
}

OnboardingCompletion::Workspaces repoWorkspaces(AppScope &scope)
{
    // The lambdas outlive this call, so they hold a pointer to the repository, which must live as
    // long as they do.
    WorkspaceRepo *repo = &scope.get<WorkspaceRepo>();
    return {
        [repo](QString name, std::optional<QString> folder, QString preset) {
            return repo->create(std::move(name), std::move(folder), std::move(preset));
        },
        [repo](Workspace w) { return repo->update(std::move(w)); },
    };
}

} // namespace

OnboardingCompletion::OnboardingCompletion(AppScope &scope)
    : OnboardingCompletion(scope.get<OnboardingNotifier>(), scope.get<AppConfigNotifier>(), scope.get<NoticeQueue>(),
        repoWorkspaces(scope))
{
}

OnboardingCompletion::OnboardingCompletion(
    OnboardingNotifier &onboarding, AppConfigNotifier &config, NoticeQueue &notices, Workspaces workspaces)
    : m_onboarding(onboarding)
    , m_config(config)
    , m_notices(notices)
    , m_workspaces(std::move(workspaces))
{
}

void OnboardingCompletion::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    Q_EMIT runningChanged();
}

QCoro::Task<> OnboardingCompletion::run()
{
    // No suspension lies between this check and setting the flag, so a second call on the same
    // thread cannot slip in between.
    if (m_running)
        co_return;
    setRunning(true);
    // Keeps the exception until the running flag is cleared; rethrowing inside the catch block
    // would skip that.
    std::exception_ptr unexpected;
    try {
        QCoro::Task<> steps = complete();
        co_await std::move(steps);
        // Emitted before setRunning(false), so directly connected listeners still see running() as
        // true.
        Q_EMIT finished();
    } catch (const WorkspaceError &e) {
        log().w(QStringLiteral("WorkspaceError during completion: ") + e.technicalDetail());
        // The same name would clash again, so this message goes out without the "try again"
        // wording and the notifier is told to jump.
        if (e.technicalDetail().startsWith(QLatin1String("duplicateName"))) {
            m_notices.showErrorSnackBar(e.userMessage());
            m_onboarding.jumpTo();
        } else {
            m_notices.showErrorSnackBar(retryText(e.userMessage()));
        }
    } catch (const AppError &e) {
        log().w(QStringLiteral("AppError during completion: ") + e.technicalDetail());
        m_notices.showErrorSnackBar(retryText(e.userMessage()));
    } catch (...) {
        unexpected = std::current_exception();
        log().e(QStringLiteral("Unexpected error during onboarding completion"), LoggedError::from(unexpected));
        m_notices.showErrorSnackBar(retryText(QStringLiteral("Something went wrong during setup.")));
    }
    setRunning(false);
    if (unexpected)
        std::rethrow_exception(unexpected);
}

QCoro::Task<> OnboardingCompletion::complete()
{
    // A copy, because the notifier's draft may change while the steps below are suspended.
    const OnboardingDraft draft = m_onboarding.state().draft;
    QCoro::Task<AppConfig> loading = loadedConfig(m_config);
    const AppConfig config = co_await std::move(loading);

    QString id;
    // Name and folder fall back to the stored values where the draft has none, while the theme
    // override is taken from the draft in either case.
    if (const auto existing = existingWorkspaceFor(config, draft)) {
        // An earlier attempt created it and failed later on.
        const Workspace replaced = existing->copyWith({
            .name = draft.workspaceName().value_or(existing->name()),
            .storageFolderBookmark
            = draft.storageFolderBookmark() ? draft.storageFolderBookmark() : existing->storageFolderBookmark(),
            .themeOverride = themeOverrideFromDraft(draft),
            .updatedAt = Timestamp::now(),
        });
        QCoro::Task<Workspace> updating = m_workspaces.update(replaced);
        id = (co_await std::move(updating)).id();
    } else {
        // create() takes a plain path, unlike the update above, which stores the bookmark itself.
        // Without a bookmark the folder stays nullopt.
        std::optional<QString> folder;
        if (draft.storageFolderBookmark())
            folder = draft.storageFolderBookmark()->resolvedPath();
        QCoro::Task<Workspace> creating
            = m_workspaces.create(draft.workspaceName().value_or(QString()), folder, draft.presetKeyOrDefault());
        id = (co_await std::move(creating)).id();
    }

    if (const auto identity = identityFromDraft(draft); identity && m_config.isReady()) {
        // Builds on the config handed to the lambda, not on the copy loaded at the top, which was
        // read before the workspace was created or updated.
        QCoro::Task<AppConfig> saving = m_config.update([identity](const AppConfig &c) {
            return c.copyWith({ .globalSettings = c.globalSettings().copyWith({ .presenterIdentity = *identity }) });
        });
        co_await std::move(saving);
    }

    // Last on purpose: if an earlier step throws, the active workspace has not been switched by
    // this run.
    QCoro::Task<> activating = m_config.setActiveWorkspace(id);
    co_await std::move(activating);
}

} // namespace orvanta::app
