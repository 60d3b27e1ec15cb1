// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/shell/application/shellconfigbinding.h"

#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/theme/previewthemeprovider.h"
#include "features/shell/application/shellrouter.h"

namespace orvanta::app {

// Maps the configuration's three states to router calls, testing data first, so a state that holds
// data counts as loaded even if it also carries an error. While loading, the preview theme is left
// untouched.
void ShellConfigBinding::attach(ShellRouter &router)
{
    auto &config = m_scope.get<AppConfigNotifier>();
    auto &preview = m_scope.get<PreviewThemeProvider>();
    auto apply = [&config, &router, &preview] {
        const auto &state = config.state();
        if (const AppConfig *c = state.data()) {
            preview.setSavedConfiguration(*c);
            router.showData(!c->workspaces().isEmpty(), c->globalSettings().showOnboarding());
        } else if (state.hasError()) {
            preview.setSavedConfiguration(std::nullopt);
            router.showError(config.errorText());
        } else {
            router.showLoading();
        }
    };
    // The router is the connection's context, so the lambda, which holds a reference to it, is not
    // called after the router is destroyed.
    connect(&config, &AppConfigNotifier::stateChanged, &router, apply);
    apply();
}

} // namespace orvanta::app
