// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

namespace orvanta::app {

/// Where the routed pages live: the shell routes to them, screens push them.
struct ShellPages {
    static QUrl bootSplash() { return page("App", "qml/BootSplash.qml"); }
    static QUrl bootError() { return page("App", "qml/BootError.qml"); }
    static QUrl presenterScreen() { return page("Presenter", "features/presenter/qml/PresenterScreen.qml"); }
    static QUrl noWorkspacesHome() { return page("Onboarding", "features/onboarding/qml/NoWorkspacesHome.qml"); }
    static QUrl onboardingScreen() { return page("Onboarding", "features/onboarding/qml/OnboardingScreen.qml"); }
    static QUrl settingsScreen() { return page("Settings", "features/settings/qml/SettingsScreen.qml"); }

private:
    // Each page sits in its area's QML module.
    static QUrl page(const char *module, const char *path)
    {
        return QUrl(QStringLiteral("qrc:/qt/qml/Orvanta/%1/%2").arg(QLatin1String(module), QLatin1String(path)));
    }
};

} // namespace orvanta::app
