// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/scopesingleton.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Exposes one cached boolean to QML as a singleton taken from the app scope. State changes reach
// recompute(), which updates the value that bindings read.
class QJSEngine;
class QQmlEngine;

namespace orvanta::app {

class AppScope;
class OnboardingNotifier;

/// canAdvanceProvider: whether Next is allowed, recomputed from the onboarding state.
class CanAdvanceProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool value READ value NOTIFY changed)
public:
    explicit CanAdvanceProvider(AppScope &scope);
    // Needs only the notifier, which is held by reference and must outlive this object.
    explicit CanAdvanceProvider(OnboardingNotifier &onboarding);
    static CanAdvanceProvider *create(QQmlEngine *, QJSEngine *) { return scopeSingleton<CanAdvanceProvider>(); }

    bool value() const { return m_value; }

Q_SIGNALS:
    void changed();

private:
    void recompute();

    OnboardingNotifier &m_onboarding;
    // The last answer, against which recompute() compares the new one.
    bool m_value = false;
};

} // namespace orvanta::app
