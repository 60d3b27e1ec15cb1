// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/previewthemeprovider.h"

namespace orvanta::app {

// Derives the drawn token set from two inputs that arrive independently. Each setter ignores an
// equal value, otherwise stores it and recomputes from both.
PreviewThemeProvider::PreviewThemeProvider(AppScope &)
    : m_value(previewTokens(std::nullopt, std::nullopt))
{
}

void PreviewThemeProvider::setSavedConfiguration(std::optional<AppConfig> saved)
{
    if (saved == m_saved)
        return;
    m_saved = std::move(saved);
    recompute();
}

void PreviewThemeProvider::setSettingsInput(std::optional<SettingsPreviewInput> settings)
{
    if (settings == m_settings)
        return;
    m_settings = std::move(settings);
    recompute();
}

void PreviewThemeProvider::recompute()
{
    TokensRef next = previewTokens(m_saved, m_settings);
    // Compared before the move replaces m_value. An equal set is still stored, because its
    // instance may differ, but is not announced.
    const bool sameValue = *next == *m_value;
    m_value = std::move(next);
    if (!sameValue)
        Q_EMIT changed();
}

} // namespace orvanta::app
