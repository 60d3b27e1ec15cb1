// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/presenteridentity.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace orvanta::app {
class AppScope;
}

namespace orvanta::app::settings {

class SettingsFormNotifier;
class ValidationErrorsProvider;

/// The presenter section: the global identity in the working copy, its overlay preview
/// and its avatar.
class PresenterSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString displayNameError READ displayNameError NOTIFY changed)
    Q_PROPERTY(QString titleError READ titleError NOTIFY changed)
    /// The preview's name: display name, else the active workspace's name, else "(no name)".
    Q_PROPERTY(QString shownName READ shownName NOTIFY changed)
    /// The preview's initials plate.
    Q_PROPERTY(QString shownInitials READ shownInitials NOTIFY changed)
    /// The avatar copy's path, empty without an avatar.
    Q_PROPERTY(QString avatarPath READ avatarPath NOTIFY changed)
    /// The avatar group's placeholder initials.
    Q_PROPERTY(QString avatarInitials READ avatarInitials NOTIFY changed)
public:
    explicit PresenterSettingsModel(QObject *parent = nullptr);
    PresenterSettingsModel(AppScope &scope, QObject *parent = nullptr);

    QString displayName() const;
    QString title() const;
    QString displayNameError() const;
    QString titleError() const;
    QString shownName() const;
    QString shownInitials() const;
    QString avatarPath() const;
    QString avatarInitials() const;

    Q_INVOKABLE void setDisplayName(const QString &text);
    Q_INVOKABLE void setTitle(const QString &text);
    Q_INVOKABLE void pickAvatar();
    Q_INVOKABLE void removeAvatar();

Q_SIGNALS:
    void changed();

private:
    std::optional<PresenterIdentity> identity() const;
    QString activeName() const;
    void edit(const std::function<PresenterIdentity(const PresenterIdentity &)> &change);
    QCoro::Task<> pickAvatarTask();

    AppScope &m_scope;
    SettingsFormNotifier &m_form;
    ValidationErrorsProvider &m_errors;
};

} // namespace orvanta::app::settings
