// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/savedtheme.h"

#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/theme/themepresetregistry.h"
#include "core/theme/themeresolution.h"

namespace orvanta::app {

// Starts on the default preset, then retargets from the configuration notifier's state, once here
// and again on each stateChanged.
SavedTheme::SavedTheme(QObject *parent)
    : ThemeObject(ThemePresetRegistry::defaultPreset().tokens, parent)
{
    // Set before follow(), so the saved tokens appear at once without blending from the default.
    setBlendDuration(0);
    auto &config = AppScope::require().get<AppConfigNotifier>();
    connect(&config, &AppConfigNotifier::stateChanged, this, &SavedTheme::follow);
    follow();
}

void SavedTheme::follow()
{
    const auto *config = AppScope::require().get<AppConfigNotifier>().state().data();
    setTarget(resolveSavedTokens(config ? *config : AppConfig::firstRun()));
}

} // namespace orvanta::app
