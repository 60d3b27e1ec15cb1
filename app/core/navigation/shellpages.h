// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

namespace orvanta::app {

/// Where the routed pages live: the shell routes to them, screens push them.
struct ShellPages {
    static QUrl bootSplash() { return page("qml/BootSplash.qml"); }
    static QUrl bootError() { return page("qml/BootError.qml"); }
    static QUrl presenterScreen() { return page("features/presenter/qml/PresenterScreen.qml"); }
    static QUrl noWorkspacesHome() { return page("features/onboarding/qml/NoWorkspacesHome.qml"); }
    static QUrl onboardingScreen() { return page("features/onboarding/qml/OnboardingScreen.qml"); }
    static QUrl settingsScreen() { return page("features/settings/qml/SettingsScreen.qml"); }

private:
    static QUrl page(const char *path)
    {
        return QUrl(QStringLiteral("qrc:/qt/qml/Orvanta/App/") + QLatin1String(path));
    }
};

} // namespace orvanta::app
