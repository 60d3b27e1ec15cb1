// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/shell/application/shellconfigbinding.h"

#include "features/shell/application/shellrouter.h"

namespace orvanta::app {

void ShellConfigBinding::attach(ShellRouter &router)
{
    // TEMPORARY ADAPTER until the configuration store exists: publishes the first-run
    // configuration (no workspaces, onboarding on), which is what a fresh start loads.
    // Replace with a connection to AppConfigNotifier (loading / error / data) and
    // PreviewThemeProvider::setSavedConfiguration.
    router.showData(false, true);
}

} // namespace orvanta::app
