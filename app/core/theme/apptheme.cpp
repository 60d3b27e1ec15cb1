// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/apptheme.h"

namespace orvanta::app {

// Turns a token set into the toolkit theme and looks up its text roles by name. The tables built
// here mostly hold Token indices instead of colours, so whoever draws with them can resolve the
// same table against another token set, such as one halfway through a blend.
const TextRole *AppThemeData::textRole(const QString &name) const
{
    // The returned pointer refers into this object's own vector, so it must not outlive the theme
    // or a change to textRoles.
    for (const auto &r : textRoles)
        if (r.name == name)
            return &r;
    return nullptr;
}

// The brightness is stored as given; it has no influence on the roles below.
AppThemeData AppTheme::build(TokensRef tokens, Brightness brightness)
{
    AppThemeData theme;
    theme.tokens = std::move(tokens);
    theme.brightness = brightness;
    // The trailing 0 is fixedArgb, which colorOf() does not read while a token is set.
    auto role = [](const char *name, Token t) { return ColorRole { QString::fromLatin1(name), t, 0 }; };
    // Roles may share a token: onPrimary and onSecondary both take Token::onPrimary. onError has
    // no token, so it stays opaque white whatever the token set.
    theme.colorScheme = {
        role("primary", Token::primary),
        role("onPrimary", Token::onPrimary),
        role("secondary", Token::primaryAccent),
        role("onSecondary", Token::onPrimary),
        role("error", Token::recording),
        ColorRole { QStringLiteral("onError"), std::nullopt, 0xFFFFFFFF },
        role("surface", Token::surface),
        role("onSurface", Token::onSurface),
        role("primaryContainer", Token::primaryContainer),
        role("onPrimaryContainer", Token::onPrimaryContainer),
        role("surfaceContainer", Token::surfaceContainer),
        role("surfaceContainerHigh", Token::surfaceContainerHigh),
        role("surfaceContainerHighest", Token::surfaceContainerHighest),
        role("onSurfaceVariant", Token::onSurfaceVariant),
        role("outline", Token::outline),
        role("outlineVariant", Token::outlineVariant),
    };
    const QString h = headingFamily();
    const QString b = bodyFamily();
    using std::nullopt;
    // Values run name, family, size, weight, line height, letter spacing, token. Line height is a
    // multiple of the size: bodyLarge at 18 with 1.6 gives lines of 28.8 logical pixels.
    theme.textRoles = {
        { QStringLiteral("displayLarge"), h, 48, 800, 1.1, -0.5, Token::onSurface },
        { QStringLiteral("headlineLarge"), h, 32, 800, 1.15, nullopt, Token::onSurface },
        { QStringLiteral("headlineMedium"), h, 24, 700, nullopt, nullopt, Token::onSurface },
        { QStringLiteral("titleLarge"), h, 20, 700, nullopt, nullopt, Token::onSurface },
        { QStringLiteral("titleMedium"), h, 16, 700, nullopt, nullopt, Token::onSurface },
        // Not in the design table: the toolkit's own small title, in the body family.
        { QStringLiteral("titleSmall"), b, 14, 500, nullopt, 0.1, Token::onSurface },
        { QStringLiteral("bodyLarge"), b, 18, nullopt, 1.6, nullopt, Token::bodyText },
        { QStringLiteral("bodyMedium"), b, 14, nullopt, 1.5, nullopt, Token::bodyText },
        { QStringLiteral("bodySmall"), b, 12, nullopt, nullopt, nullopt, Token::onSurfaceVariant },
        { QStringLiteral("labelLarge"), b, 13, 600, nullopt, nullopt, Token::onSurface },
        { QStringLiteral("labelMedium"), b, 11, 600, nullopt, nullopt, Token::onSurfaceVariant },
        { QStringLiteral("labelSmall"), b, 10, 700, nullopt, 1.5, Token::onSurfaceVariant },
        // Code and type chips use the monospaced family.
        { QStringLiteral("code"), monoFamily(), 13, nullopt, nullopt, nullopt, Token::bodyText },
    };
    return theme;
}

} // namespace orvanta::app
