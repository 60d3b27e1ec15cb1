// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/themepresetregistry.h"

namespace orvanta::app {

namespace {

// Expands the shared token list into a table with one row per token and one column per preset,
// then serves the presets by key. The enumerators index the columns, so their order must match the
// value order in ORVANTA_THEME_TOKENS. Lookups hand out pointers and references into one constant
// static list, so they stay valid while the application runs.
enum Column { krellinLightCol, macOSHigLightCol, krellinDarkCol, monochromeDarkCol };

TokensRef presetTokens(Column col)
{
    static const std::uint32_t table[AppTokens::kCount][4] = {
#define ORVANTA_TOKEN_ROW(name, a, b, c, d) { a, b, c, d },
        ORVANTA_THEME_TOKENS(ORVANTA_TOKEN_ROW)
#undef ORVANTA_TOKEN_ROW
    };
    AppTokens::Colors argb {};
    // Copies one column down the rows: krellinDarkCol is 2, so token 0 (primary) becomes
    // 0xFF5BE0DA.
    for (std::size_t i = 0; i < AppTokens::kCount; ++i)
        argb[i] = table[i][col];
    return std::make_shared<const AppTokens>(argb, FrameShape::circle);
}

} // namespace

const std::vector<ThemePresetDescriptor> &ThemePresetRegistry::all()
{
    // Built on the first call. Later calls share these token instances instead of making new ones.
    static const std::vector<ThemePresetDescriptor> presets = {
        { QStringLiteral("krellinLight"), QStringLiteral("Krellin Light"), presetTokens(krellinLightCol),
            Brightness::light },
        { QStringLiteral("macOSHigLight"), QStringLiteral("System Light"), presetTokens(macOSHigLightCol),
            Brightness::light },
        { QStringLiteral("krellinDark"), QStringLiteral("Krellin Dark"), presetTokens(krellinDarkCol),
            Brightness::dark },
        { QStringLiteral("monochromeDark"), QStringLiteral("Monochrome Dark"), presetTokens(monochromeDarkCol),
            Brightness::dark },
    };
    return presets;
}

const ThemePresetDescriptor *ThemePresetRegistry::byName(const QString &key)
{
    for (const auto &p : all())
        if (p.key == key)
            return &p;
    return nullptr;
}

const ThemePresetDescriptor &ThemePresetRegistry::defaultPreset()
{
    // The default is whatever stands first, so reordering the list changes it.
    return all().front();
}

QString ThemePresetRegistry::labelFor(const QString &key)
{
    const auto *p = byName(key);
    return p ? p->label : QString();
}

} // namespace orvanta::app
