// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/onboarding/domain/onboardingdraft.h"
#include "features/onboarding/domain/onboardingstep.h"

namespace orvanta::app {

/// Where the flow is and what it has collected.
struct OnboardingState {
    OnboardingStep step = OnboardingStep::presenterIdentity;
    OnboardingDraft draft;
    friend bool operator==(const OnboardingState &, const OnboardingState &) = default;
};

/// Whether Next is allowed on the state's step.
bool canAdvance(const OnboardingState &state);

} // namespace orvanta::app
