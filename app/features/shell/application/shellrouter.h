// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace orvanta::app {

/// Chooses what the window shows from the configuration's state: splash while loading,
/// boot error on failure, otherwise the presenter screen or the no-workspaces home with
/// onboarding pushed on top once per first-run stretch.
class ShellRouter : public QObject {
    Q_OBJECT
public:
    enum class Screen { splash, bootError, presenter, noWorkspacesHome };
    Q_ENUM(Screen)

    Screen screen() const { return m_screen; }
    /// The failure's text form while the boot error shows.
    QString errorText() const { return m_errorText; }
    /// Whether onboarding was pushed during the current first-run stretch.
    bool onboardingPushed() const { return m_onboardingPushed; }

    /// The configuration is loading.
    void showLoading();
    /// The configuration could not be loaded.
    void showError(const QString &text);
    /// A configuration was published.
    void showData(bool hasWorkspaces, bool showOnboarding);

Q_SIGNALS:
    void screenChanged();
    /// Onboarding should be pushed on the root navigator once the current frame is drawn.
    void onboardingPushRequested();

private:
    void setScreen(Screen s, const QString &errorText = {});
    Screen m_screen = Screen::splash;
    QString m_errorText;
    bool m_onboardingPushed = false;
};

} // namespace orvanta::app
