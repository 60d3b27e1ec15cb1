// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>

namespace orvanta::app::stage {

/// The look of a rendered Markdown document: colours from the theme tokens, the three
/// families, and the widest the text column may get.
struct MarkdownStyle {
    QColor onSurface { 0x1b, 0x1b, 0x1f };
    QColor onSurfaceVariant { 0x5b, 0x5e, 0x66 };
    QColor primary { 0x1f, 0x3a, 0x5f };
    QColor surfaceContainer { 0xee, 0xee, 0xea };
    QColor outline { 0xc4, 0xc6, 0xcf };
    QColor error { 0xd9, 0x2d, 0x20 };
    QString displayFamily = QStringLiteral("Manrope");
    QString bodyFamily = QStringLiteral("Inter");
    QString monoFamily = QStringLiteral("JetBrains Mono");
    qreal maxWidth = 720;
    friend bool operator==(const MarkdownStyle &, const MarkdownStyle &) = default;
};

} // namespace orvanta::app::stage
