// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/onboarding/domain/onboardingstate.h"

namespace orvanta::app {

bool canAdvance(const OnboardingState &state)
{
    const OnboardingDraft &d = state.draft;
    switch (state.step) {
    case OnboardingStep::presenterIdentity:
        return true; // name and title are optional
    case OnboardingStep::workspace:
        return d.workspaceName() && !d.workspaceName()->trimmed().isEmpty() && d.storageFolderBookmark();
    case OnboardingStep::permissionRequests:
        // denied, restricted and skipped all count as answered
        return d.screenRecordingGrant() != PermissionGrant::unknown && d.microphoneGrant() != PermissionGrant::unknown
            && d.speechRecognitionGrant() != PermissionGrant::unknown;
    case OnboardingStep::completion:
        break;
    }
    return false;
}

} // namespace orvanta::app
