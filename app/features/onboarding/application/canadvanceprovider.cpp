// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/onboarding/application/canadvanceprovider.h"

#include "features/onboarding/application/onboardingnotifier.h"

namespace orvanta::app {

// Caches the answer of canAdvance() for the onboarding state and signals only when that answer
// flips, not on each state change.
CanAdvanceProvider::CanAdvanceProvider(AppScope &scope)
    : CanAdvanceProvider(scope.get<OnboardingNotifier>())
{
}

CanAdvanceProvider::CanAdvanceProvider(OnboardingNotifier &onboarding)
    : m_onboarding(onboarding)
{
    // Computed before connecting, so value() is right at once and no signal is needed.
    m_value = canAdvance(m_onboarding.state());
    connect(&m_onboarding, &OnboardingNotifier::stateChanged, this, &CanAdvanceProvider::recompute);
}

void CanAdvanceProvider::recompute()
{
    const bool v = canAdvance(m_onboarding.state());
    if (v == m_value)
        return;
    m_value = v;
    Q_EMIT changed();
}

} // namespace orvanta::app
