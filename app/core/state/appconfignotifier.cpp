// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/appconfignotifier.h"

#include "core/config/configrepo.h"
#include "core/errors/apperror.h"
#include "core/errors/errorhandlers.h"
#include "core/errors/errors.h"
#include "core/logging/taggedlogger.h"
#include "core/state/appscope.h"
#include "core/state/framescheduler.h"

#include <QJSEngine>
#include <QPointer>

namespace orvanta::app {

namespace {
const TaggedLogger &logger()
{
    static const TaggedLogger instance(QStringLiteral("AppConfigNotifier"));
    return instance;
}
} // namespace

AppConfigNotifier::AppConfigNotifier(AppScope &scope)
    : AppConfigNotifier(scope.get<ConfigRepo>(), scope.get<FrameScheduler>())
{
}

AppConfigNotifier::AppConfigNotifier(ConfigRepo &repo, FrameScheduler &scheduler)
    : m_repo(repo), m_scheduler(scheduler)
{
    launchGuarded(loadInitial());
}

AppConfigNotifier::~AppConfigNotifier() = default;

AppConfigNotifier *AppConfigNotifier::create(QQmlEngine *, QJSEngine *)
{
    auto *self = &AppScope::current()->get<AppConfigNotifier>();
    QJSEngine::setObjectOwnership(self, QJSEngine::CppOwnership);
    return self;
}

QString AppConfigNotifier::errorText() const
{
    const auto *failure = m_state.failure();
    return failure ? failure->text : QString();
}

QCoro::Task<> AppConfigNotifier::loadInitial()
{
    QPointer<AppConfigNotifier> self(this);
    // Loads take a turn too, so no save can overtake the first read.
    SerialQueue::Turn turn = co_await m_queue.turn();
    AsyncValue<AppConfig> result;
    try {
        result = AsyncValue<AppConfig>::data(co_await m_repo.load());
    } catch (...) {
        auto error = std::current_exception();
        const LoggedError logged = LoggedError::from(error);
        if (self)
            logger().e(QStringLiteral("Configuration could not be loaded"), logged);
        result = AsyncValue<AppConfig>::failure(error, logged.text);
    }
    if (!self)
        co_return;
    co_await publish(std::move(result));
}

QCoro::Task<> AppConfigNotifier::save(AppConfig config)
{
    QPointer<AppConfigNotifier> self(this);
    SerialQueue::Turn turn = co_await m_queue.turn();
    if (!self)
        co_return;
    co_await m_repo.save(config);
    if (!self)
        co_return;
    co_await publish(AsyncValue<AppConfig>::data(std::move(config)));
}

QCoro::Task<AppConfig> AppConfigNotifier::update(std::function<AppConfig(const AppConfig &)> change)
{
    if (!m_state.hasData())
        throw ConfigError::notLoaded();
    QPointer<AppConfigNotifier> self(this);
    SerialQueue::Turn turn = co_await m_queue.turn();
    if (!self)
        throw ConfigError::notLoaded();
    AppConfig next = change(*m_state.data());
    co_await m_repo.save(next);
    if (self)
        co_await publish(AsyncValue<AppConfig>::data(next));
    co_return next;
}

QCoro::Task<> AppConfigNotifier::setActiveWorkspace(QString workspaceId)
{
    co_await update([id = std::move(workspaceId)](const AppConfig &current) {
        return current.copyWith(
            {.activeWorkspaceId = id,
             .globalSettings = current.globalSettings().copyWith({.showOnboarding = false})});
    });
}

QCoro::Task<> AppConfigNotifier::publish(AsyncValue<AppConfig> value)
{
    if (!m_scheduler.inFrame()) {
        apply(value);
        co_return;
    }
    // Not in the middle of a frame: wait for its end, then set the state.
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    QFuture<void> applied = done->future();
    m_scheduler.runOutsideFrame(this, [this, value = std::move(value), done] {
        apply(value);
        done->finish();
    });
    co_await applied;
}

void AppConfigNotifier::apply(const AsyncValue<AppConfig> &value)
{
    if (m_state == value)
        return;
    m_state = value;
    emit stateChanged();
}

} // namespace orvanta::app
