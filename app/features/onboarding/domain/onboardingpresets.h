// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace orvanta::app {

/// One card of the first workspace's theme grid.
struct PresetDef {
    QString key;
    QString label;
    QString tagline;
    friend bool operator==(const PresetDef &, const PresetDef &) = default;
};

/// The four presets in the order the onboarding grid shows them (its own order, not the
/// registry's).
const QList<PresetDef> &onboardingPresets();

/// The summary's label for a preset key; "System Light" for a key it does not know.
QString onboardingPresetLabel(const QString &key);

} // namespace orvanta::app
