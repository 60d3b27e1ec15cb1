// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/scopesingleton.h"
#include "features/onboarding/domain/onboardingstate.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

namespace orvanta::app {

class AppScope;

/// onboardingProvider: the flow's step and draft for the whole run (it outlives the
/// screen, also across "Discard & exit"). There is deliberately no reset.
class OnboardingNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// The current step's index (0 presenterIdentity … 3 completion).
    Q_PROPERTY(int stepIndex READ stepIndex NOTIFY stateChanged)
    Q_PROPERTY(QString stepName READ stepNameText NOTIFY stateChanged)
    /// The draft's texts as the inputs start with them (empty for none).
    Q_PROPERTY(QString presenterDisplayName READ presenterDisplayName NOTIFY stateChanged)
    Q_PROPERTY(QString presenterTitle READ presenterTitle NOTIFY stateChanged)
    Q_PROPERTY(QString workspaceName READ workspaceName NOTIFY stateChanged)
    /// The chosen folder's path; empty without one.
    Q_PROPERTY(QString storageFolderPath READ storageFolderPath NOTIFY stateChanged)
    /// The preset shown as selected (the default one while none is chosen).
    Q_PROPERTY(QString themePresetKey READ themePresetKey NOTIFY stateChanged)
public:
    // No default constructor: QML would use it instead of create() and make a second instance.
    explicit OnboardingNotifier(AppScope &scope);
    static OnboardingNotifier *create(QQmlEngine *, QJSEngine *) { return scopeSingleton<OnboardingNotifier>(); }

    const OnboardingState &state() const { return m_state; }

    Q_INVOKABLE void next();
    Q_INVOKABLE void back();
    /// Back to the workspace step (after a duplicate name).
    Q_INVOKABLE void jumpTo();
    /// draft = transform(draft); the step stays.
    void updateDraft(const std::function<OnboardingDraft(const OnboardingDraft &)> &transform);

    /// What the inputs store: the trimmed text, none when empty.
    Q_INVOKABLE void setPresenterDisplayName(const QString &text);
    Q_INVOKABLE void setPresenterTitle(const QString &text);
    Q_INVOKABLE void setWorkspaceName(const QString &text);
    Q_INVOKABLE void setThemePreset(const QString &key);

    int stepIndex() const { return int(m_state.step); }
    QString stepNameText() const;
    QString presenterDisplayName() const { return m_state.draft.presenterDisplayName().value_or(QString()); }
    QString presenterTitle() const { return m_state.draft.presenterTitle().value_or(QString()); }
    QString workspaceName() const { return m_state.draft.workspaceName().value_or(QString()); }
    QString storageFolderPath() const;
    QString themePresetKey() const { return m_state.draft.presetKeyOrDefault(); }

Q_SIGNALS:
    void stateChanged();

private:
    void moveTo(OnboardingStep step, const char *operation);
    void setState(OnboardingState state);

    OnboardingState m_state;
};

} // namespace orvanta::app
