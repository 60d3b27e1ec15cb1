// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace orvanta::app {

/// The four steps of the first-run flow, in order.
enum class OnboardingStep { presenterIdentity, workspace, permissionRequests, completion };

inline constexpr int kOnboardingStepCount = 4;

/// "presenterIdentity", "workspace", "permissionRequests", "completion".
QString stepName(OnboardingStep step);
/// The step after this one; completion stays completion.
OnboardingStep stepAfter(OnboardingStep step);
/// The step before this one; presenterIdentity stays presenterIdentity.
OnboardingStep stepBefore(OnboardingStep step);

} // namespace orvanta::app
