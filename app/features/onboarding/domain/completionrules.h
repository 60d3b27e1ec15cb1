// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/appconfig.h"
#include "core/config/presenteridentity.h"
#include "core/config/themeoverride.h"
#include "features/onboarding/domain/onboardingdraft.h"

#include <optional>

namespace orvanta::app {

/// The workspace an earlier attempt left behind: the first whose name, trimmed and in
/// lower case, equals the draft's. None without a name.
std::optional<Workspace> existingWorkspaceFor(const AppConfig &config, const OnboardingDraft &draft);

/// The presenter identity to store: none when the display name is missing or blank.
std::optional<PresenterIdentity> identityFromDraft(const OnboardingDraft &draft);

/// A preset override naming the draft's preset (or the default one).
ThemeOverride themeOverrideFromDraft(const OnboardingDraft &draft);

/// The summary's permission line: mark + " Screen", mark + " Mic", mark + " Speech" and
/// " Skipped" after the speech mark when it was skipped.
struct PermissionSummaryPart {
    QString mark;
    QString colorRole;
    QString label;
    friend bool operator==(const PermissionSummaryPart &, const PermissionSummaryPart &) = default;
};
QList<PermissionSummaryPart> permissionSummary(const OnboardingDraft &draft);

} // namespace orvanta::app
