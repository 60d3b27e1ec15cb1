// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/theme/apptokens.h"
#include "core/theme/themepresetregistry.h"

#include <QString>

#include <optional>
#include <vector>

namespace orvanta::app {

/// One text role: typeface, size in logical pixels, weight (none: the toolkit's),
/// line height as a multiple of the size (none: the font's), letter spacing (none: 0)
/// and the token it is coloured with.
struct TextRole {
    QString name;
    QString family;
    double size = 14;
    std::optional<int> weight;
    std::optional<double> lineHeight;
    std::optional<double> letterSpacing;
    Token color = Token::onSurface;
    friend bool operator==(const TextRole &, const TextRole &) = default;
};

/// One colour-scheme role and where its colour comes from (a token, or a fixed ARGB).
struct ColorRole {
    QString name;
    std::optional<Token> token;
    std::uint32_t fixedArgb = 0;
    friend bool operator==(const ColorRole &, const ColorRole &) = default;
};

/// The toolkit theme of a token set: brightness, colour scheme, text roles, page
/// background, divider; the tokens themselves travel with it.
struct AppThemeData {
    TokensRef tokens;
    Brightness brightness = Brightness::light;
    std::vector<ColorRole> colorScheme;
    std::vector<TextRole> textRoles;
    Token pageBackground = Token::surface;
    Token divider = Token::outline;
    double dividerThickness = 1;
    double dividerSpace = 1;

    std::uint32_t colorOf(const ColorRole &role) const { return role.token ? (*tokens)[*role.token] : role.fixedArgb; }
    const TextRole *textRole(const QString &name) const;
};

/// Builds the toolkit theme; Manrope for headings, Inter for body and labels.
class AppTheme {
public:
    static AppThemeData build(TokensRef tokens, Brightness brightness);
    static QString headingFamily() { return QStringLiteral("Manrope"); }
    static QString bodyFamily() { return QStringLiteral("Inter"); }
    static QString monoFamily() { return QStringLiteral("JetBrains Mono"); }
    static QString iconFamily() { return QStringLiteral("Material Icons"); }
};

} // namespace orvanta::app
