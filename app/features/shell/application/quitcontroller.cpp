// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/shell/application/quitcontroller.h"

#include "core/errors/errorhandlers.h"
#include "core/logging/logcategories.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/recordingstatenotifier.h"
#include "features/recording/application/recordingcontroller.h"
#include "features/settings/application/settingsformnotifier.h"
#include "features/shell/data/hostlifecycle.h"

#include <orvanta/channel/contracts/lifecycle.h>

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QPointer>

#include <functional>

namespace orvanta::app {

// Runs the way out as one coroutine: settle unsaved settings, finish the recording, wait for
// queued saves, then end the program through the host. Requests from the host and from views meet
// in quit(), which tracks its progress in m_asking and m_quitting because calls can overlap while
// one is suspended. The answer to its question comes back through answerUnsavedChanges(), whose
// signal resumes the waiting call.
QuitController::QuitController(AppScope &scope)
    : m_scope(scope)
    , m_log(QStringLiteral("QuitController"), lcShell())
{
    connect(&scope.get<HostLifecycle>(), &HostLifecycle::quitRequested, this, [this](const QString &reason) {
        // Any reason other than the signal one counts as a user's quit, so closing the window can
        // still raise the unsaved-changes question.
        launchGuarded(quit(reason == channel::contracts::lifecycle::signal ? Reason::signal : Reason::user));
    });
}

void QuitController::requestQuit()
{
    launchGuarded(quit(Reason::user));
}

void QuitController::answerUnsavedChanges(bool discard)
{
    Q_EMIT unsavedChangesAnswered(discard);
}

QCoro::Task<> QuitController::quit(Reason reason)
{
    // While the question is open a second user request is dropped, but a signal still gets
    // through; once m_quitting is set, nothing does.
    if (m_quitting || (m_asking && reason == Reason::user))
        co_return;
    QPointer<QuitController> self(this);
    auto &form = m_scope.get<settings::SettingsFormNotifier>();
    if (form.isDirty() && reason == Reason::user) {
        m_asking = true;
        // Listening before asking: an answer given at once is not missed.
        QCoro::Task<bool> answered = qCoro(this, &QuitController::unsavedChangesAnswered);
        Q_EMIT unsavedChangesAsked();
        const bool discard = co_await std::move(answered);
        if (!self)
            co_return;
        m_asking = false;
        // A signal may have started its own way out while the question was open; m_quitting then
        // ends this call even if the answer was to discard.
        if (!discard || m_quitting)
            co_return;
    }
    if (form.isDirty())
        form.discard();
    // Set before the recording and the saves are waited for, so a request arriving during those
    // waits returns at the first check.
    m_quitting = true;
    Q_EMIT quittingChanged();
    m_log.i(reason == Reason::signal ? QStringLiteral("Quitting on a signal") : QStringLiteral("Quitting"));

    // A running recording is finished like a user's stop, its files final.
    auto &recording = m_scope.get<RecordingController>();
    if (m_scope.get<RecordingStateNotifier>().value() != RecState::idle)
        recording.stop();
    QCoro::Task<> settling = recording.settled();
    co_await std::move(settling);

    // Behind every save already queued: when this turn comes, they are all on disk.
    auto &config = m_scope.get<AppConfigNotifier>();
    if (config.state().hasData()) {
        try {
            std::function<AppConfig(const AppConfig &)> same = [](const AppConfig &c) { return c; };
            QCoro::Task<AppConfig> flushing = config.update(std::move(same));
            co_await std::move(flushing);
        } catch (...) {
            // Only logged, so a failed save does not keep the program from ending.
            m_log.w(QStringLiteral("The last save before quitting failed"));
        }
    }
    m_log.i(QStringLiteral("Finished; the program ends"));
    try {
        QCoro::Task<> ending = m_scope.get<HostLifecycle>().quit();
        co_await std::move(ending);
    } catch (...) {
        // Without a host to end it, the program ends itself.
        QCoreApplication::quit();
    }
}

} // namespace orvanta::app
