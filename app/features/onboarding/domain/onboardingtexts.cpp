// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/onboarding/domain/onboardingtexts.h"

namespace orvanta::app {

// Keeps the flow's visible texts in one map from key to string and hands out either the whole map
// or a single entry. The values are QVariants, so QML can read the map as a JavaScript object,
// while onboardingText() unwraps one entry into a QString. Both ways read the same map, so a text
// edited here changes for both. The strings do not pass through tr(), so they stay in the language
// written here.
const QVariantMap &onboardingTexts()
{
    // Built on the first call and constant afterwards. Keys match exactly, including case, and the
    // compiler does not check them, so renaming one means changing each place that uses it. The
    // map sorts by key, so the grouping below serves only the reader. A key holds one text;
    // entering it twice would lose one of the two. Some keys name the effect and not the wording:
    // cancelKeep reads "Cancel" and cancelDiscard reads "Discard & exit".
    static const QVariantMap texts {
        // navigation and chrome
        { QStringLiteral("back"), QStringLiteral("Back") },
        { QStringLiteral("next"), QStringLiteral("Next") },
        { QStringLiteral("cancelSetup"), QStringLiteral("Cancel setup") },
        { QStringLiteral("cancelTitle"), QStringLiteral("Cancel setup?") },
        { QStringLiteral("cancelText"), QStringLiteral("You can re-run onboarding later from Settings.") },
        { QStringLiteral("cancelKeep"), QStringLiteral("Cancel") },
        { QStringLiteral("cancelDiscard"), QStringLiteral("Discard & exit") },
        // presenter identity
        { QStringLiteral("identityTitle"), QStringLiteral("Who are you presenting as?") },
        { QStringLiteral("identityText"),
            QStringLiteral(
                "This appears on your webcam overlay during recordings. You can change it later in Settings.") },
        { QStringLiteral("displayNameLabel"), QStringLiteral("Display name") },
        { QStringLiteral("titleLabel"), QStringLiteral("Title") },
        { QStringLiteral("optionalMark"), QStringLiteral("(optional)") },
        { QStringLiteral("optionalHelper"), QStringLiteral("Optional — can be set later") },
        { QStringLiteral("displayNameHint"), QStringLiteral("Jordan Avery") },
        { QStringLiteral("titleHint"), QStringLiteral("Senior consultant") },
        // first workspace
        { QStringLiteral("workspaceTitle"), QStringLiteral("Let's create your first workspace") },
        { QStringLiteral("workspaceText"),
            QStringLiteral(
                "Each workspace is a separate client context — choose a name and where to store recordings.") },
        { QStringLiteral("workspaceNameLabel"), QStringLiteral("Workspace name") },
        { QStringLiteral("workspaceNameHint"), QStringLiteral("Acme Corp") },
        { QStringLiteral("storageFolderLabel"), QStringLiteral("Storage folder") },
        { QStringLiteral("chooseFolder"), QStringLiteral("Choose folder…") },
        { QStringLiteral("changeFolder"), QStringLiteral("Change…") },
        { QStringLiteral("themeLabel"), QStringLiteral("Theme") },
        { QStringLiteral("themeText"),
            QStringLiteral("Pick a theme for this workspace. You can customize it later in Settings.") },
        { QStringLiteral("workspaceIncomplete"),
            QStringLiteral("Enter a name and pick a storage folder to continue.") },
        { QStringLiteral("folderPickerFailed"), QStringLiteral("Could not open the folder picker.") },
        // permissions
        { QStringLiteral("permissionsTitle"), QStringLiteral("Grant permissions") },
        { QStringLiteral("permissionsText"), QStringLiteral("Tap each button to run the system permission check.") },
        // completion
        { QStringLiteral("completionTitle"), QStringLiteral("You're ready!") },
        { QStringLiteral("completionText"),
            QStringLiteral("Here's a summary of your setup. Click Start recording when you're ready.") },
        { QStringLiteral("startRecording"), QStringLiteral("Start recording") },
        { QStringLiteral("summaryWorkspace"), QStringLiteral("Workspace") },
        { QStringLiteral("summaryTheme"), QStringLiteral("Theme") },
        { QStringLiteral("summaryPermissions"), QStringLiteral("Permissions") },
        { QStringLiteral("summaryPresenter"), QStringLiteral("Presenter") },
        { QStringLiteral("summaryNoWorkspace"), QStringLiteral("—") },
        { QStringLiteral("summaryAnonymous"), QStringLiteral("(not set — anonymous)") },
        // no-workspaces home
        { QStringLiteral("homeTitle"), QStringLiteral("No workspaces yet") },
        { QStringLiteral("homeText"), QStringLiteral("Set up your first customer workspace to start recording.") },
        { QStringLiteral("homeStart"), QStringLiteral("Start onboarding") },
    };
    // The reference stays valid until the statics are destroyed at program exit.
    return texts;
}

// Takes a null-terminated key, for example "next" for the text "Next". The result is a QString of
// its own, independent of the map.
QString onboardingText(const char *key)
{
    // An unknown key gives an invalid QVariant, whose toString() is empty, so a mistyped key shows
    // up as a blank text and not as an error.
    return onboardingTexts().value(QLatin1String(key)).toString();
}

} // namespace orvanta::app
