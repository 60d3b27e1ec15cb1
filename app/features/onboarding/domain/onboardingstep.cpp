// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/onboarding/domain/onboardingstep.h"

#include <algorithm>

namespace orvanta::app {

// Names the onboarding steps and moves between them by integer arithmetic on the enum. This relies
// on the enumerators running from 0 without gaps and on kOnboardingStepCount matching their
// number.
QString stepName(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::presenterIdentity:
        return QStringLiteral("presenterIdentity");
    case OnboardingStep::workspace:
        return QStringLiteral("workspace");
    case OnboardingStep::permissionRequests:
        return QStringLiteral("permissionRequests");
    case OnboardingStep::completion:
        break;
    }
    return QStringLiteral("completion");
}

OnboardingStep stepAfter(OnboardingStep step)
{
    // From completion (3), min(4, 3) gives 3, so the result stays inside the enum.
    return OnboardingStep(std::min(int(step) + 1, kOnboardingStepCount - 1));
}

OnboardingStep stepBefore(OnboardingStep step)
{
    return OnboardingStep(std::max(int(step) - 1, 0));
}

} // namespace orvanta::app
