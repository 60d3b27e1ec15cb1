// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/onboarding/domain/onboardingpresets.h"

#include <QHash>

namespace orvanta::app {

// Holds two fixed tables, each built on first use: the ordered preset cards and a hash from preset
// key to label. The labels are written out in both, so adding or renaming a preset means editing
// both.
const QList<PresetDef> &onboardingPresets()
{
    static const QList<PresetDef> presets {
        { QStringLiteral("macOSHigLight"), QStringLiteral("System Light"),
            QStringLiteral("Clean desktop aesthetic") },
        { QStringLiteral("krellinLight"), QStringLiteral("Krellin Light"), QStringLiteral("Teal + Manrope, daylight") },
        { QStringLiteral("krellinDark"), QStringLiteral("Krellin Dark"), QStringLiteral("Cool slate, developer eyes") },
        { QStringLiteral("monochromeDark"), QStringLiteral("Monochrome Dark"),
            QStringLiteral("Pure contrast, zero accents") },
    };
    return presets;
}

QString onboardingPresetLabel(const QString &key)
{
    // A table of its own, so the summary does not depend on the registry.
    static const QHash<QString, QString> labels {
        { QStringLiteral("krellinLight"), QStringLiteral("Krellin Light") },
        { QStringLiteral("macOSHigLight"), QStringLiteral("System Light") },
        { QStringLiteral("krellinDark"), QStringLiteral("Krellin Dark") },
        { QStringLiteral("monochromeDark"), QStringLiteral("Monochrome Dark") },
    };
    // A key entered in onboardingPresets() but not in this table would be labelled "System Light",
    // so a forgotten entry shows as a wrong label, not an empty one.
    return labels.value(key, QStringLiteral("System Light"));
}

} // namespace orvanta::app
