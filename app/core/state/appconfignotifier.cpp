// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/appconfignotifier.h"

#include "core/config/configrepo.h"
#include "core/errors/apperror.h"
#include "core/errors/errorhandlers.h"
#include "core/errors/errors.h"
#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"
#include "core/notices/noticequeue.h"
#include "core/state/appscope.h"
#include "core/state/framescheduler.h"

#include <QJSEngine>
#include <QPointer>

namespace orvanta::app {

namespace {

// Holds the application configuration as observable state and runs its loading and saving in
// turns. An operation waits for its turn in m_queue, calls the repository, forwards the
// repository's notices and publishes the value, which sets m_state and emits stateChanged if it
// differs. The constructor starts the first load, and update() refuses to run until there is data.
// The object can be destroyed while a coroutine is suspended, so save() and update() test a
// QPointer after waiting for the turn and for the repository.
bool isAppError(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AppError &) {
        return true;
    } catch (...) {
        return false;
    }
}

const TaggedLogger &logger()
{
    static const TaggedLogger instance(QStringLiteral("AppConfigNotifier"), lcConfig());
    return instance;
}
} // namespace

AppConfigNotifier::AppConfigNotifier(AppScope &scope)
    : AppConfigNotifier(scope.get<ConfigRepo>(), scope.get<FrameScheduler>())
{
    // Taken when there is something to say: made this early, the queue would bind the
    // scheduler before tests could replace it.
    m_scope = &scope;
}

AppConfigNotifier::AppConfigNotifier(ConfigRepo &repo, FrameScheduler &scheduler, NoticeQueue *notices)
    : m_repo(repo)
    , m_scheduler(scheduler)
    , m_notices(notices)
{
    launchGuarded(loadInitial());
}

AppConfigNotifier::~AppConfigNotifier() = default;

QString AppConfigNotifier::errorText() const
{
    const auto *failure = m_state.failure();
    return failure ? failure->text : QString();
}

QCoro::Task<> AppConfigNotifier::loadInitial()
{
    QPointer<AppConfigNotifier> self(this);
    // Loads take a turn too, so no save can overtake the first read.
    QCoro::Task<SerialQueue::Turn> waiting = m_queue.turn();
    SerialQueue::Turn turn = co_await std::move(waiting);
    AsyncValue<AppConfig> result;
    try {
        QCoro::Task<AppConfig> loading = m_repo.load();
        AppConfig loaded = co_await std::move(loading);
        result = AsyncValue<AppConfig>::data(std::move(loaded));
    } catch (...) {
        auto error = std::current_exception();
        const LoggedError logged = LoggedError::from(error);
        // An application error logged itself when it was made; once is enough.
        if (self && !isAppError(error))
            logger().e(QStringLiteral("Configuration could not be loaded"), logged);
        // The failure is stored as a value and published further down, because co_await is not
        // allowed inside a catch block.
        result = AsyncValue<AppConfig>::failure(error, logged.text);
    }
    if (!self)
        co_return;
    forwardNotices();
    QCoro::Task<> publishing = publish(std::move(result));
    co_await std::move(publishing);
}

QCoro::Task<> AppConfigNotifier::save(AppConfig config)
{
    QPointer<AppConfigNotifier> self(this);
    QCoro::Task<SerialQueue::Turn> waiting = m_queue.turn();
    SerialQueue::Turn turn = co_await std::move(waiting);
    if (!self)
        co_return;
    // Saved before it is published: if the repository throws, the exception leaves the coroutine
    // here and m_state keeps the previous configuration.
    QCoro::Task<> saving = m_repo.save(config);
    co_await std::move(saving);
    if (!self)
        co_return;
    forwardNotices();
    QCoro::Task<> publishing = publish(AsyncValue<AppConfig>::data(std::move(config)));
    co_await std::move(publishing);
}

QCoro::Task<AppConfig> AppConfigNotifier::update(std::function<AppConfig(const AppConfig &)> change)
{
    // Tested before queueing, so a change asked for before the first load has finished, or after
    // it failed, is refused without waiting.
    if (!m_state.hasData())
        throw ConfigError::notLoaded();
    QPointer<AppConfigNotifier> self(this);
    QCoro::Task<SerialQueue::Turn> waiting = m_queue.turn();
    SerialQueue::Turn turn = co_await std::move(waiting);
    if (!self)
        throw ConfigError::notLoaded();
    // The state is read only now that the turn has come, so the change builds on saves queued
    // earlier instead of overwriting them. Data is still present, since only the first load can
    // publish a failure.
    AppConfig next = change(*m_state.data());
    QCoro::Task<> saving = m_repo.save(next);
    co_await std::move(saving);
    if (self) {
        forwardNotices();
        QCoro::Task<> publishing = publish(AsyncValue<AppConfig>::data(next));
        co_await std::move(publishing);
    }
    // Returned even when the notifier is gone: the save has succeeded by then, and only the
    // notices and the publishing were skipped.
    co_return next;
}

QCoro::Task<> AppConfigNotifier::setActiveWorkspace(QString workspaceId)
{
    // Passed as a function instead of a finished configuration, so it applies to the state current
    // at its turn. The workspace and the end of onboarding go into one save, so neither is stored
    // without the other.
    std::function<AppConfig(const AppConfig &)> change = [id = std::move(workspaceId)](const AppConfig &current) {
        return current.copyWith({ .activeWorkspaceId = id,
            .globalSettings = current.globalSettings().copyWith({ .showOnboarding = false }) });
    };
    QCoro::Task<AppConfig> updating = update(std::move(change));
    co_await std::move(updating);
}

QCoro::Task<> AppConfigNotifier::publish(AsyncValue<AppConfig> value)
{
    // Outside a frame the value is applied at once, and the caller resumes with the state already
    // set.
    if (!m_scheduler.inFrame()) {
        apply(value);
        co_return;
    }
    // Not in the middle of a frame: wait for its end, then set the state.
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    QFuture<void> applied = done->future();
    // QPromise can be moved but not copied, so it is held through a shared pointer that the lambda
    // can copy. Finishing it after apply() means the waiting coroutine resumes only once the new
    // state is set.
    m_scheduler.runOutsideFrame(this, [this, value = std::move(value), done] {
        apply(value);
        done->finish();
    });
    co_await applied;
}

void AppConfigNotifier::forwardNotices()
{
    // Longer than the usual snack bar: these say what happened to the user's file.
    const QStringList texts = m_repo.takeUserNotices();
    if (texts.isEmpty())
        return;
    // A queue given to the constructor wins over the one from the scope. With neither, the texts
    // already taken from the repository are dropped.
    NoticeQueue *notices = m_notices ? m_notices : m_scope ? &m_scope->get<NoticeQueue>() : nullptr;
    for (const QString &text : texts)
        if (notices)
            notices->showSnackBar(text, 8000);
}

void AppConfigNotifier::apply(const AsyncValue<AppConfig> &value)
{
    // Publishing an equal value emits nothing, so saving an unchanged configuration does not
    // disturb listeners.
    if (m_state == value)
        return;
    m_state = value;
    Q_EMIT stateChanged();
}

} // namespace orvanta::app
