// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/scopesingleton.h"

#include "core/theme/apptheme.h"

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QObject>
#include <QVariantAnimation>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvanta::app {

class AppScope;

/// A token set built into the toolkit theme, as views read it. A change of token set
/// blends the old into the new one (200 ms, ease-in-out, unless blendDuration says else).
class ThemeObject : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    /// The 40 colour tokens by name (current, possibly mid-blend).
    Q_PROPERTY(QVariantMap tokens READ tokens NOTIFY tokensChanged)
    /// The colour-scheme roles by name (primary, onSurface, error, ...).
    Q_PROPERTY(QVariantMap colorScheme READ colorScheme NOTIFY tokensChanged)
    /// Text roles by name: each a map of font, color and lineHeight (a multiple of the size).
    Q_PROPERTY(QVariantMap text READ text NOTIFY tokensChanged)
    /// Whether the theme is dark.
    Q_PROPERTY(bool dark READ dark NOTIFY brightnessChanged)
    /// Page background colour.
    Q_PROPERTY(QColor pageBackground READ pageBackground NOTIFY tokensChanged)
    /// Divider colour; dividers are 1 logical pixel.
    Q_PROPERTY(QColor divider READ divider NOTIFY tokensChanged)
    /// The icon font (Material Icons).
    Q_PROPERTY(QFont iconFont READ iconFont CONSTANT)
    /// Length of the blend between token sets in milliseconds.
    Q_PROPERTY(int blendDuration READ blendDuration WRITE setBlendDuration NOTIFY blendDurationChanged)
    /// True while a blend runs.
    Q_PROPERTY(bool blending READ blending NOTIFY blendingChanged)
public:
    explicit ThemeObject(const TokensRef &initial, QObject *parent = nullptr);

    QVariantMap tokens() const { return m_tokens; }
    QVariantMap colorScheme() const { return m_scheme; }
    QVariantMap text() const { return m_text; }
    bool dark() const { return m_target.brightness == Brightness::dark; }
    QColor pageBackground() const;
    QColor divider() const;
    QFont iconFont() const;
    int blendDuration() const { return m_anim.duration(); }
    void setBlendDuration(int ms);
    bool blending() const { return m_anim.state() == QAbstractAnimation::Running; }

    /// The token set being drawn right now (mid-blend: the blended set).
    const AppTokens &current() const { return m_current; }
    /// The theme being blended towards (or shown).
    const AppThemeData &target() const { return m_target; }

    /// Code point of a named Material icon ("error", "mic", ...); empty when unknown.
    Q_INVOKABLE static QString icon(const QString &name);
    /// The colour with its alpha replaced (washes and tints of a token).
    Q_INVOKABLE static QColor tint(const QColor &color, qreal alpha);
    /// A colour by role name: a token ("primary", "recording") or a colour-scheme role.
    Q_INVOKABLE QColor roleColor(const QString &role) const;

    static QColor toColor(std::uint32_t argb);

    /// Moves to a new token set (blending when blendDuration > 0).
    void setTarget(const TokensRef &tokens);

Q_SIGNALS:
    void tokensChanged();
    void brightnessChanged();
    void blendDurationChanged();
    void blendingChanged();

private:
    void show(const AppTokens &tokens);

    AppThemeData m_target;
    AppTokens m_from;
    AppTokens m_current;
    QVariantAnimation m_anim;
    QVariantMap m_tokens, m_scheme, m_text;
};

/// The theme of the whole window: the previewed token set (previewThemeProvider).
class ThemeSingleton : public ThemeObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
public:
    explicit ThemeSingleton(AppScope &scope);
    static ThemeSingleton *create(QQmlEngine *, QJSEngine *) { return scopeSingleton<ThemeSingleton>(); }
};

/// The theme of one preset by key, for previews of presets (an unknown key gives the
/// default preset). Switches without blending.
class PresetTheme : public ThemeObject {
    Q_OBJECT
    QML_ELEMENT
    /// The preset's key.
    Q_PROPERTY(QString presetKey READ presetKey WRITE setPresetKey NOTIFY presetKeyChanged)
public:
    explicit PresetTheme(QObject *parent = nullptr);
    QString presetKey() const { return m_key; }
    void setPresetKey(const QString &key);

Q_SIGNALS:
    void presetKeyChanged();

private:
    QString m_key;
};

} // namespace orvanta::app
