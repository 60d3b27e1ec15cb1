// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/onboarding/domain/completionrules.h"

namespace orvanta::app {

// Derives from the onboarding draft what completing the flow needs: a matching workspace, the
// presenter identity, the theme override and the permission summary. The functions work on their
// arguments alone and keep no state.
std::optional<Workspace> existingWorkspaceFor(const AppConfig &config, const OnboardingDraft &draft)
{
    if (!draft.workspaceName())
        return std::nullopt;
    // Both sides are normalised the same way, so a draft named " Acme Corp" finds a workspace
    // stored as "acme corp".
    const QString key = draft.workspaceName()->trimmed().toLower();
    for (const Workspace &w : config.workspaces())
        if (w.name().trimmed().toLower() == key)
            return w;
    return std::nullopt;
}

std::optional<PresenterIdentity> identityFromDraft(const OnboardingDraft &draft)
{
    // Trimmed here too, as a draft can be built without the notifier's setters. A blank name gives
    // no identity even when a title is set.
    const auto name = draft.presenterDisplayName() ? trimmedOrNone(*draft.presenterDisplayName()) : std::nullopt;
    if (!name)
        return std::nullopt;
    const auto title = draft.presenterTitle() ? trimmedOrNone(*draft.presenterTitle()) : std::nullopt;
    return PresenterIdentity({ .displayName = name, .title = title });
}

ThemeOverride themeOverrideFromDraft(const OnboardingDraft &draft)
{
    return ThemeOverride::preset(draft.presetKeyOrDefault());
}

QList<PermissionSummaryPart> permissionSummary(const OnboardingDraft &draft)
{
    const auto part = [](PermissionGrant g, const QString &label) {
        return PermissionSummaryPart { grantMark(g), grantMarkColorRole(g), label };
    };
    // Speech is the one part whose label changes with its grant; a skipped screen or microphone
    // grant keeps its plain label.
    const PermissionGrant speech = draft.speechRecognitionGrant();
    return {
        part(draft.screenRecordingGrant(), QStringLiteral(" Screen")),
        part(draft.microphoneGrant(), QStringLiteral(" Mic")),
        part(
            speech, speech == PermissionGrant::skipped ? QStringLiteral(" Speech Skipped") : QStringLiteral(" Speech")),
    };
}

} // namespace orvanta::app
