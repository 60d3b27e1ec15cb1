// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/application/presentersettingsmodel.h"

#include "core/errors/errorhandlers.h"
#include "core/format/initials.h"
#include "core/state/appscope.h"
#include "features/settings/application/brandingupload.h"
#include "features/settings/application/settingsformnotifier.h"
#include "features/settings/domain/configoperations.h"
#include "features/settings/domain/settingsrules.h"

#include <QPointer>

namespace orvanta::app::settings {

// Exposes the global presenter identity in the settings form's working copy to QML. The getters
// keep no copy of their own: they read the form and the validation errors on each call, and a
// change in either source is passed on as changed. The setters and avatar actions go through
// edit(), which gives the form a transformed configuration, so their effect comes back to the view
// through the same signal. Saving the configuration is left to the form.
PresenterSettingsModel::PresenterSettingsModel(QObject *parent)
    : PresenterSettingsModel(AppScope::require(), parent)
{
}

PresenterSettingsModel::PresenterSettingsModel(AppScope &scope, QObject *parent)
    : QObject(parent)
    , m_scope(scope)
    , m_form(scope.get<SettingsFormNotifier>())
    , m_errors(scope.get<ValidationErrorsProvider>())
{
    connect(&m_form, &SettingsFormNotifier::changed, this, &PresenterSettingsModel::changed);
    connect(&m_errors, &ValidationErrorsProvider::changed, this, &PresenterSettingsModel::changed);
}

std::optional<PresenterIdentity> PresenterSettingsModel::identity() const
{
    return m_form.working().globalSettings().presenterIdentity();
}

QString PresenterSettingsModel::activeName() const
{
    const auto active = activeWorkspaceOrNull(m_form.working());
    // Without an active workspace the name is empty, which shownInitials() treats as missing.
    return active ? active->name() : QString();
}

QString PresenterSettingsModel::displayName() const
{
    const auto id = identity();
    // A missing identity and an identity without a display name both read as empty text.
    return id ? id->displayName().value_or(QString()) : QString();
}

QString PresenterSettingsModel::title() const
{
    const auto id = identity();
    return id ? id->title().value_or(QString()) : QString();
}

QString PresenterSettingsModel::displayNameError() const
{
    // The key must match the field name that validate() puts into its errors, or the message would
    // not be found.
    return firstMessageFor(m_errors.value(), QStringLiteral("presenter.displayName"));
}

QString PresenterSettingsModel::titleError() const
{
    return firstMessageFor(m_errors.value(), QStringLiteral("presenter.title"));
}

QString PresenterSettingsModel::shownName() const
{
    return settings::shownPresenterName(identity(), activeName());
}

QString PresenterSettingsModel::shownInitials() const
{
    const QString name = shownName();
    // With neither name set, shownName() returns its "(no name)" placeholder. Initials must not be
    // made from those words, so the variant for a missing name is used.
    if (displayName().isEmpty() && activeName().isEmpty())
        return Initials::fromDisplayName(std::nullopt);
    return Initials::fromDisplayName(name);
}

QString PresenterSettingsModel::avatarPath() const
{
    const auto id = identity();
    return id && id->avatarBookmark() ? id->avatarBookmark()->resolvedPath() : QString();
}

QString PresenterSettingsModel::avatarInitials() const
{
    return settings::avatarInitials(identity(), activeName());
}

// A missing identity is replaced by a default one before change runs, so the first edit creates
// it. The form compares the result with its working copy and ignores an edit that changes nothing.
void PresenterSettingsModel::edit(const std::function<PresenterIdentity(const PresenterIdentity &)> &change)
{
    m_form.updateWorking([&](const AppConfig &c) {
        return withGlobalPresenterIdentity(c, [&](const std::optional<PresenterIdentity> &current) {
            return std::optional<PresenterIdentity>(change(current.value_or(PresenterIdentity())));
        });
    });
}

void PresenterSettingsModel::setDisplayName(const QString &text)
{
    edit([&](const PresenterIdentity &p) {
        PresenterIdentity::Changes c;
        c.displayName = text;
        return p.copyWith(c);
    });
}

void PresenterSettingsModel::setTitle(const QString &text)
{
    edit([&](const PresenterIdentity &p) {
        PresenterIdentity::Changes c;
        c.title = text;
        return p.copyWith(c);
    });
}

void PresenterSettingsModel::pickAvatar()
{
    launchGuarded(pickAvatarTask());
}

QCoro::Task<> PresenterSettingsModel::pickAvatarTask()
{
    // The picker can stay open after the section has closed. The guard tells whether members may
    // still be used after the wait, and passing the model as context lets the pick end without a
    // result when it goes.
    QPointer<PresenterSettingsModel> self(this);
    QCoro::Task<std::optional<SecurityScopedBookmark>> picking
        = pickBrandingImage(m_scope, BrandingAsset::avatar, std::nullopt, QPointer<QObject>(this));
    const std::optional<SecurityScopedBookmark> copy = co_await std::move(picking);
    // An empty result means that the user cancelled or that the failure was already shown, so
    // there is nothing more to report.
    if (!self || !copy)
        co_return;
    const SecurityScopedBookmark avatar = *copy;
    edit([&](const PresenterIdentity &p) {
        PresenterIdentity::Changes c;
        c.avatarBookmark = avatar;
        return p.copyWith(c);
    });
}

void PresenterSettingsModel::removeAvatar()
{
    // Going on without an identity would make edit() create an empty one, and the form could then
    // count as changed although no avatar was removed.
    if (!identity())
        return;
    edit([](const PresenterIdentity &p) { return p.clearAvatarBookmark(); });
}

} // namespace orvanta::app::settings
