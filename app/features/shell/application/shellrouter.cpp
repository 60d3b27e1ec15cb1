// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/shell/application/shellrouter.h"

namespace orvanta::app {

// Stores the screen and error text as one pair and signals only real changes; the show methods all
// go through it. Leaving the error screen clears the text, because the argument defaults to empty.
void ShellRouter::setScreen(Screen s, const QString &errorText)
{
    if (s == m_screen && errorText == m_errorText)
        return;
    m_screen = s;
    m_errorText = errorText;
    Q_EMIT screenChanged();
}

void ShellRouter::showLoading()
{
    setScreen(Screen::splash);
}

void ShellRouter::showError(const QString &text)
{
    setScreen(Screen::bootError, text);
}

void ShellRouter::showData(bool hasWorkspaces, bool showOnboarding)
{
    if (hasWorkspaces || !showOnboarding) {
        m_onboardingPushed = false;
        setScreen(Screen::presenter);
        return;
    }
    setScreen(Screen::noWorkspacesHome);
    if (m_onboardingPushed)
        return;
    // Neither loading nor an error resets this flag, so home, splash, home asks for onboarding
    // once; only passing through presenter allows another request.
    m_onboardingPushed = true;
    Q_EMIT onboardingPushRequested();
}

} // namespace orvanta::app
