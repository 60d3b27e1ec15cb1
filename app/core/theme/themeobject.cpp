// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/themeobject.h"

#include "core/state/appscope.h"
#include "core/theme/previewthemeprovider.h"
#include "core/theme/themealgorithms.h"

#include <QJSEngine>
#include <QPointF>

namespace orvanta::app {

namespace {

// Publishes a token set as maps of colours and text styles, and blends from one set to the next.
// setTarget() fixes the goal and starts the animation; each step mixes m_from with the target and
// passes the result to show(), which rebuilds the maps and signals. m_current holds what was last
// shown, so an interrupted blend carries on from there. The subclasses here differ in where their
// target comes from: the preview provider or a preset key.
QEasingCurve easeInOut()
{
    // The common ease-in-out cubic Bezier (0.42, 0, 0.58, 1).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // A spline starts at (0, 0) by itself; the end point (1, 1) makes the blend arrive exactly at
    // the target.
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

// m_from and m_current copy out of m_target, so it has to be initialised before them.
ThemeObject::ThemeObject(const TokensRef &initial, QObject *parent)
    : QObject(parent)
    , m_target(AppTheme::build(initial, deriveBrightness(initial)))
    , m_from(*m_target.tokens)
    , m_current(*m_target.tokens)
{
    m_anim.setStartValue(0.0);
    m_anim.setEndValue(1.0);
    m_anim.setDuration(200);
    m_anim.setEasingCurve(easeInOut());
    // The animated value is the blend position from 0 to 1. Mixing starts from m_from, which stays
    // fixed during a run, because show() overwrites m_current at every step.
    connect(&m_anim, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &t) { show(m_from.lerp(m_target.tokens.get(), t.toDouble())); });
    connect(&m_anim, &QVariantAnimation::stateChanged, this, [this] { Q_EMIT blendingChanged(); });
    // Fills the maps before the object is used; it needs m_target's role tables.
    show(m_current);
}

// Begins on the provider's present value, so only later changes are blended.
ThemeSingleton::ThemeSingleton(AppScope &scope)
    : ThemeObject(scope.get<PreviewThemeProvider>().value())
{
    auto &provider = scope.get<PreviewThemeProvider>();
    // The captured provider is also the sender, so it is alive whenever the lambda runs, and using
    // this as context drops the connection with the theme.
    connect(&provider, &PreviewThemeProvider::changed, this, [this, &provider] { setTarget(provider.value()); });
}

PresetTheme::PresetTheme(QObject *parent)
    : ThemeObject(ThemePresetRegistry::defaultPreset().tokens, parent)
{
    // Switching presets takes effect within setTarget(), with no blend.
    setBlendDuration(0);
}

void PresetTheme::setPresetKey(const QString &key)
{
    if (key == m_key)
        return;
    m_key = key;
    // A null result falls back to the default preset, while m_key keeps the key as it was given.
    const auto *preset = ThemePresetRegistry::byName(key);
    setTarget(preset ? preset->tokens : ThemePresetRegistry::defaultPreset().tokens);
    Q_EMIT presetKeyChanged();
}

void ThemeObject::setBlendDuration(int ms)
{
    if (ms == m_anim.duration())
        return;
    m_anim.setDuration(ms);
    Q_EMIT blendDurationChanged();
}

void ThemeObject::setTarget(const TokensRef &tokens)
{
    // Sampled before m_target is replaced, so that the old and new answers can be compared.
    const bool wasDark = dark();
    m_anim.stop();
    // The colours on screen become the starting point, so retargeting in the middle of a blend
    // causes no jump.
    m_from = m_current;
    m_target = AppTheme::build(tokens, deriveBrightness(tokens));
    // Announced at the start of the blend, before any colour has moved.
    if (wasDark != dark())
        Q_EMIT brightnessChanged();
    // Without a duration the target is shown within this call and the animation is not started.
    if (m_anim.duration() <= 0) {
        show(*m_target.tokens);
        return;
    }
    m_anim.start();
}

QColor ThemeObject::toColor(std::uint32_t argb)
{
    // fromRgba() keeps the alpha byte, which the QColor constructor taking a QRgb ignores.
    return QColor::fromRgba(argb);
}

void ThemeObject::show(const AppTokens &tokens)
{
    // The constructor passes m_current itself, in which case this assignment changes nothing.
    m_current = tokens;
    const auto &names = AppTokens::names();
    QVariantMap map;
    for (std::size_t i = 0; i < AppTokens::kCount; ++i)
        map.insert(names[i], toColor(tokens.colors()[i]));
    m_tokens = map;

    QVariantMap scheme;
    // Roles come from the target, but colours from the tokens being shown, so the scheme blends
    // along with them. colorOf() would read the target's tokens and jump straight to the end.
    for (const auto &role : m_target.colorScheme)
        scheme.insert(role.name, toColor(role.token ? tokens[*role.token] : role.fixedArgb));
    m_scheme = scheme;

    QVariantMap text;
    for (const auto &role : m_target.textRoles) {
        QFont font(role.family);
        font.setPixelSize(int(role.size));
        // A role without a weight or letter spacing keeps the QFont default.
        if (role.weight)
            font.setWeight(QFont::Weight(*role.weight));
        if (role.letterSpacing)
            font.setLetterSpacing(QFont::AbsoluteSpacing, *role.letterSpacing);
        // QFont carries no line height, so it travels beside the font, with 1.0 when the role has
        // none.
        text.insert(role.name,
            QVariantMap { { QStringLiteral("font"), font }, { QStringLiteral("color"), toColor(tokens[role.color]) },
                { QStringLiteral("lineHeight"), role.lineHeight.value_or(1.0) } });
    }
    m_text = text;
    // Sent once after all three maps are replaced, so a listener never sees new tokens with an old
    // scheme.
    Q_EMIT tokensChanged();
}

QColor ThemeObject::pageBackground() const
{
    // Reads the shown set, so the background follows the blend.
    return toColor(m_current[m_target.pageBackground]);
}

QColor ThemeObject::divider() const
{
    return toColor(m_current[m_target.divider]);
}

QFont ThemeObject::iconFont() const
{
    QFont font(AppTheme::iconFamily());
    font.setPixelSize(24);
    return font;
}

QColor ThemeObject::tint(const QColor &color, qreal alpha)
{
    QColor out = color;
    // The alpha replaces the colour's own and is not multiplied: half-transparent input with 0.2
    // comes out at 0.2.
    out.setAlphaF(alpha);
    return out;
}

QColor ThemeObject::roleColor(const QString &role) const
{
    // A name found in both maps, such as surface, is answered from the tokens. A name in neither
    // gives an invalid QColor.
    const QVariant token = tokens().value(role);
    return token.isValid() ? token.value<QColor>() : colorScheme().value(role).value<QColor>();
}

QString ThemeObject::icon(const QString &name)
{
    // Code points of the Material Icons font.
    static const QHash<QString, char16_t> points = {
        { QStringLiteral("error"), 0xe000 },
        { QStringLiteral("add"), 0xe145 },
        { QStringLiteral("settings"), 0xe8b8 },
        { QStringLiteral("mic"), 0xe029 },
        { QStringLiteral("videocam"), 0xe04b },
        { QStringLiteral("stop"), 0xe047 },
        { QStringLiteral("pause"), 0xe034 },
        { QStringLiteral("fiber_manual_record"), 0xe061 },
        { QStringLiteral("folder"), 0xe2c7 },
        { QStringLiteral("close"), 0xe5cd },
        { QStringLiteral("menu"), 0xe5d2 },
        { QStringLiteral("person"), 0xe7fd },
        { QStringLiteral("play_arrow"), 0xe037 },
        { QStringLiteral("videocam_off"), 0xe04c },
        { QStringLiteral("mic_off"), 0xe02b },
        { QStringLiteral("menu_open"), 0xe9bd },
        { QStringLiteral("slideshow"), 0xe41b },
        { QStringLiteral("closed_caption"), 0xe01c },
        { QStringLiteral("broken_image"), 0xe3ad },
        { QStringLiteral("refresh"), 0xe5d5 },
        { QStringLiteral("more_vert"), 0xe5d4 },
        { QStringLiteral("chevron_left"), 0xe5cb },
        { QStringLiteral("chevron_right"), 0xe5cc },
        { QStringLiteral("expand_less"), 0xe5ce },
        { QStringLiteral("expand_more"), 0xe5cf },
        { QStringLiteral("security"), 0xe32a },
        { QStringLiteral("audiotrack"), 0xe3a1 },
        { QStringLiteral("warning"), 0xe002 },
        { QStringLiteral("subtitles"), 0xe048 },
        { QStringLiteral("folder_open"), 0xe2c8 },
        { QStringLiteral("arrow_back"), 0xe5c4 },
        { QStringLiteral("lock"), 0xe897 },
        { QStringLiteral("keyboard"), 0xe312 },
        { QStringLiteral("info"), 0xe88e },
        { QStringLiteral("check_circle"), 0xe86c },
        { QStringLiteral("radio_button_unchecked"), 0xe836 },
        { QStringLiteral("delete"), 0xe872 },
        { QStringLiteral("folder_off"), 0xeb83 },
        { QStringLiteral("upload"), 0xf09b },
        { QStringLiteral("swap_horiz"), 0xe8d4 },
        { QStringLiteral("check"), 0xe5ca },
        { QStringLiteral("cancel"), 0xe5c9 },
        { QStringLiteral("open_in_new"), 0xe89e },
        { QStringLiteral("screen_share"), 0xe0e2 },
        { QStringLiteral("record_voice_over"), 0xe91f },
        { QStringLiteral("description"), 0xe873 },
        { QStringLiteral("code"), 0xe86f },
        { QStringLiteral("link"), 0xe157 },
    };
    const auto it = points.find(name);
    // An unknown name gives an empty string. Every code point in the table fits one UTF-16 unit,
    // so a single QChar is enough.
    return it == points.end() ? QString() : QString(QChar(*it));
}

} // namespace orvanta::app
