// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/domain/validation.h"

#include "features/settings/domain/configoperations.h"

namespace orvanta::app::settings {

namespace {

// Checks a configuration against the rules of the settings screen and collects the failures as
// field and message pairs. validate picks one workspace, runs the name and recording rules on it,
// then checks the global presenter identity. firstMessageFor later picks the text for a single
// input out of that list. An empty list means no rule failed.
constexpr qsizetype kMaxIdentityLength = 80;

bool knownPattern(const QString &pattern)
{
    return pattern == QLatin1String("{date}_{time}") || pattern == QLatin1String("{workspace}_{date}_{time}")
        || pattern == QLatin1String("{slot-title}_{date}");
}

// Reports at most one problem, from the most basic to the most specific, so an empty name isn't
// also called a duplicate.
std::optional<ValidationError> nameError(const AppConfig &config, const Workspace &target)
{
    const QString &name = target.name();
    if (name.isEmpty())
        return ValidationError { QStringLiteral("workspace.name"), QStringLiteral("Workspace name is required") };
    // Names are compared trimmed and lower-cased: " Demo " collides with "demo".
    const QString key = name.trimmed().toLower();
    if (key.isEmpty())
        return ValidationError { QStringLiteral("workspace.name"),
            QStringLiteral("Workspace name cannot be only whitespace") };
    // The target is in this list too, so it is skipped by id; otherwise it would collide with
    // itself.
    for (const auto &other : config.workspaces())
        if (other.id() != target.id() && other.name().trimmed().toLower() == key)
            return ValidationError { QStringLiteral("workspace.name"),
                QStringLiteral("A workspace with this name already exists") };
    return std::nullopt;
}

} // namespace

QList<ValidationError> validate(const AppConfig &config, const std::optional<QString> &selectedId)
{
    QList<ValidationError> errors;
    std::optional<Workspace> target = selectedWorkspaceOrNull(config, selectedId);
    // Covers both no selection and a selected id that no longer exists. With no active workspace
    // either, only the presenter rules run.
    if (!target)
        target = activeWorkspaceOrNull(config);
    if (target) {
        if (auto e = nameError(config, *target))
            errors.append(*e);
        const RecordingPolicy &policy = target->recordingPolicy();
        if (policy.frameRate() != 24 && policy.frameRate() != 30)
            errors.append({ QStringLiteral("recording.frameRate"), QStringLiteral("Frame rate must be 24 or 30") });
        if (!knownPattern(policy.fileNamingPattern()))
            errors.append(
                { QStringLiteral("recording.fileNamingPattern"), QStringLiteral("Unknown file naming pattern") });
    }
    if (const auto &identity = config.globalSettings().presenterIdentity()) {
        // A missing name counts as length 0, and 80 is still accepted. QString counts UTF-16
        // units, so an emoji outside the basic plane takes at least two.
        if (identity->displayName().value_or(QString()).size() > kMaxIdentityLength)
            errors.append({ QStringLiteral("presenter.displayName"),
                QStringLiteral("Display name must be 80 characters or fewer") });
        if (identity->title().value_or(QString()).size() > kMaxIdentityLength)
            errors.append({ QStringLiteral("presenter.title"), QStringLiteral("Title must be 80 characters or fewer") });
    }
    return errors;
}

QString firstMessageFor(const QList<ValidationError> &errors, const QString &field)
{
    // Order matters when a field has several errors: the earliest one found wins.
    for (const auto &e : errors)
        if (e.field == field)
            return e.message;
    return {};
}

} // namespace orvanta::app::settings
