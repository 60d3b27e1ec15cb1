// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/scopesingleton.h"
#include "features/permissions/domain/permissiongrant.h"
#include "features/permissions/domain/permissionkind.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvanta::app {

class AppScope;
class BookmarkChannel;
class NoticeQueue;
class OnboardingCompletion;
class OnboardingNotifier;
class PermissionsChannel;
class RootNavigator;

/// What the onboarding screens show and do beyond the step and draft: texts, the theme
/// cards, the permission rows with their controls, the summary, the folder picker, the
/// permission requests and the completion.
class OnboardingFlow : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Onboarding)
    QML_SINGLETON
    /// Every fixed text by key.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    /// The theme cards in order: maps of key, label, tagline.
    Q_PROPERTY(QVariantList themeCards READ themeCards CONSTANT)
    /// The permission rows: maps of title, text, badge, optional and the controls for the
    /// row's grant (primaryButton, skipButton, openSettingsButton, retryButton, chipLabel,
    /// chipIcon, chipColorRole, chipBackgroundRole, grant).
    Q_PROPERTY(QVariantList permissionRows READ permissionRows NOTIFY draftChanged)
    /// Summary of the completion step.
    Q_PROPERTY(QString summaryWorkspace READ summaryWorkspace NOTIFY draftChanged)
    Q_PROPERTY(QString summaryFolder READ summaryFolder NOTIFY draftChanged)
    Q_PROPERTY(QString summaryTheme READ summaryTheme NOTIFY draftChanged)
    /// Maps of mark, colorRole, label.
    Q_PROPERTY(QVariantList summaryPermissions READ summaryPermissions NOTIFY draftChanged)
    Q_PROPERTY(bool summaryHasPresenter READ summaryHasPresenter NOTIFY draftChanged)
    /// The display name, or "(not set — anonymous)".
    Q_PROPERTY(QString summaryPresenterName READ summaryPresenterName NOTIFY draftChanged)
    Q_PROPERTY(QString summaryPresenterTitle READ summaryPresenterTitle NOTIFY draftChanged)
    /// "Start recording" is running: its button shows progress, Back is disabled.
    Q_PROPERTY(bool completing READ completing NOTIFY completingChanged)
public:
    explicit OnboardingFlow(AppScope &scope);
    OnboardingFlow(OnboardingNotifier &onboarding, PermissionsChannel &permissions, BookmarkChannel &bookmarks,
        NoticeQueue &notices, OnboardingCompletion &completion);
    static OnboardingFlow *create(QQmlEngine *, QJSEngine *) { return scopeSingleton<OnboardingFlow>(); }

    QVariantMap texts() const;
    QVariantList themeCards() const;
    QVariantList permissionRows() const;
    QString summaryWorkspace() const;
    QString summaryFolder() const;
    QString summaryTheme() const;
    QVariantList summaryPermissions() const;
    bool summaryHasPresenter() const;
    QString summaryPresenterName() const;
    QString summaryPresenterTitle() const;
    bool completing() const;

    /// The folder picker; a chosen folder becomes the draft's storage folder.
    Q_INVOKABLE void pickFolder();
    /// Requests the row's permission and stores the answer.
    Q_INVOKABLE void requestPermission(int row);
    /// The optional row only: goes on without it.
    Q_INVOKABLE void skipPermission(int row);
    /// Opens the row's settings pane; failures are ignored.
    Q_INVOKABLE void openPermissionSettings(int row);
    /// "Start recording".
    Q_INVOKABLE void startRecording();
    /// The home's "Start onboarding": pushes the screen (the state is kept as it was).
    Q_INVOKABLE void startOnboarding();
    /// The Material icon font's character for an icon name used by these screens.
    Q_INVOKABLE static QString glyph(const QString &name);

    QCoro::Task<> pickFolderTask();
    QCoro::Task<> requestTask(PermissionKind kind);

Q_SIGNALS:
    void draftChanged();
    void completingChanged();
    /// The flow completed: the screen closes itself.
    void closeRequested();

private:
    void setGrant(PermissionKind kind, PermissionGrant grant);

    OnboardingNotifier &m_onboarding;
    PermissionsChannel &m_permissions;
    BookmarkChannel &m_bookmarks;
    NoticeQueue &m_notices;
    OnboardingCompletion &m_completion;
    RootNavigator *m_navigator = nullptr;
};

} // namespace orvanta::app
