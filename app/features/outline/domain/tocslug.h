// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace orvanta::app::outline {

/// Anchor id of a heading: lower-case ASCII letters, digits and single hyphens; other
/// letters (accented ones too) are dropped, not transliterated.
QString slugify(const QString &text);

} // namespace orvanta::app::outline
