// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/shell/application/orvantaapp.h"

#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"
#include "core/navigation/rootnavigator.h"
#include "core/navigation/shellpages.h"
#include "core/state/appscope.h"
#include "core/state/framescheduler.h"
#include "features/shell/application/shellconfigbinding.h"

#include <QJSEngine>

namespace orvanta::app {

// Presents the router's current screen to views as a name, a page and a command switch, and puts
// onboarding on the navigator when the router asks for it. Both router signals are connected
// before attach() hands the router to the binding, so a screen change or onboarding request raised
// during attach() is already handled.
OrvantaApp::OrvantaApp(AppScope &scope)
    : m_navigator(scope.get<RootNavigator>())
    , m_frames(scope.get<FrameScheduler>())
{
    // The lambda keeps the last availability in was, so commandsAvailableChanged fires only on a
    // real flip: splash to presenter goes from false to true and emits both signals, while
    // presenter to noWorkspacesHome stays true and emits screenChanged alone.
    connect(&m_router, &ShellRouter::screenChanged, this, [this, was = commandsAvailable()]() mutable {
        Q_EMIT screenChanged();
        if (commandsAvailable() != was) {
            was = commandsAvailable();
            Q_EMIT commandsAvailableChanged();
        }
    });
    connect(&m_router, &ShellRouter::onboardingPushRequested, this, &OrvantaApp::pushOnboardingAfterFrame);
    scope.get<ShellConfigBinding>().attach(m_router);
}

bool OrvantaApp::commandsAvailable() const
{
    const auto s = m_router.screen();
    return s == ShellRouter::Screen::presenter || s == ShellRouter::Screen::noWorkspacesHome;
}

QString OrvantaApp::screen() const
{
    switch (m_router.screen()) {
    case ShellRouter::Screen::splash:
        return QStringLiteral("splash");
    case ShellRouter::Screen::bootError:
        return QStringLiteral("bootError");
    case ShellRouter::Screen::presenter:
        return QStringLiteral("presenter");
    case ShellRouter::Screen::noWorkspacesHome:
        return QStringLiteral("noWorkspacesHome");
    }
    // Reached only by a value outside the enum; without a default case a compiler can warn when a
    // new screen is not handled.
    return {};
}

QUrl OrvantaApp::screenUrl() const
{
    switch (m_router.screen()) {
    case ShellRouter::Screen::splash:
        return ShellPages::bootSplash();
    case ShellRouter::Screen::bootError:
        return ShellPages::bootError();
    case ShellRouter::Screen::presenter:
        return ShellPages::presenterScreen();
    case ShellRouter::Screen::noWorkspacesHome:
        return ShellPages::noWorkspacesHome();
    }
    return {};
}

void OrvantaApp::pushOnboardingAfterFrame()
{
    m_frames.afterNextFrame(this, [this] {
        TaggedLogger(QStringLiteral("OrvantaApp"), lcShell()).i(QStringLiteral("First run: showing onboarding"));
        m_navigator.push(ShellPages::onboardingScreen());
    });
}

} // namespace orvanta::app
