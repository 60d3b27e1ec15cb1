// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariantMap>

namespace orvanta::app {

/// Every fixed text of the first-run flow and the no-workspaces home, by key.
const QVariantMap &onboardingTexts();
/// One text by key (empty for an unknown key).
QString onboardingText(const char *key);

} // namespace orvanta::app
