// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/appconfig.h"
#include "core/state/appscope.h"
#include "core/theme/apptheme.h"
#include "core/theme/previewthemeprovider.h"
#include "core/theme/themealgorithms.h"
#include "core/theme/themeobject.h"
#include "core/theme/themepresetregistry.h"
#include "core/theme/themeresolution.h"
#include "support/eventloop.h"

#include <QColor>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cstdint>

using namespace orvanta::app;

namespace {
#include "presettable.inc"

// The order is a contract: the registry test compares these keys with all() index by index, and
// the table test uses the same index to pick the argb column of a kPresetTable row. Moving a key
// here without moving its column makes each colour check look at the wrong preset.
const char *const kPresetKeys[4] = { "krellinLight", "macOSHigLight", "krellinDark", "monochromeDark" };

// Hands out the registry's own shared instance, so an EXPECT_EQ against preset(...) compares
// pointers and proves identity, not just equal colours. The result of byName is dereferenced
// unchecked and is null for unknown keys, so pass registered keys only.
TokensRef preset(const char *key)
{
    return ThemePresetRegistry::byName(QString::fromLatin1(key))->tokens;
}

AppTokens::Colors colorsOf(const char *key)
{
    return preset(key)->colors();
}

// Starts from a dark preset and changes a single slot, so when such a set is judged light, only
// the surface can be the reason.
ThemeTokens customWithSurface(std::uint32_t surface)
{
    // auto drops any reference and makes a copy, which keeps the shared preset unchanged when the
    // slot is overwritten.
    auto argb = colorsOf("krellinDark");
    argb[std::size_t(Token::surface)] = surface;
    return ThemeTokens(argb);
}

// Takes unregistered keys as well, unlike preset(); the fallback test passes "doesNotExist"
// through here.
std::optional<ThemeOverride> presetOverride(const char *key)
{
    return ThemeOverride::preset(QString::fromLatin1(key));
}

} // namespace

TEST(ThemePresets, RegistryHoldsFourPresetsInOrder)
{
    const auto &all = ThemePresetRegistry::all();
    // An ASSERT rather than an EXPECT, because the loop below indexes all[0] to all[3] and must
    // not run on a shorter list.
    ASSERT_EQ(all.size(), 4u);
    const char *labels[4] = { "Krellin Light", "System Light", "Krellin Dark", "Monochrome Dark" };
    const Brightness brightness[4] = { Brightness::light, Brightness::light, Brightness::dark, Brightness::dark };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(all[i].key, kPresetKeys[i]);
        EXPECT_EQ(all[i].label, labels[i]);
        EXPECT_EQ(all[i].brightness, brightness[i]);
        EXPECT_EQ(all[i].tokens->frameShape(), FrameShape::circle);
        EXPECT_EQ(ThemePresetRegistry::labelFor(all[i].key), labels[i]);
    }
    EXPECT_EQ(ThemePresetRegistry::defaultPreset().key, "krellinLight");
}

TEST(ThemePresets, EveryTokenOfEveryPresetMatchesTheTable)
{
    // The loop is bounded by kCount but also indexes kPresetTable, so a size mismatch has to stop
    // the test before it reads past the table.
    ASSERT_EQ(std::size(kPresetTable), AppTokens::kCount);
    for (std::size_t row = 0; row < AppTokens::kCount; ++row) {
        // Checking the name first tells a shifted token order apart from a wrong colour: if one
        // token were inserted, the later rows would fail here too.
        EXPECT_EQ(AppTokens::names()[row], kPresetTable[row].token) << "token order at " << row;
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(preset(kPresetKeys[col])->colors()[row], kPresetTable[row].argb[col])
                << kPresetTable[row].token << " of " << kPresetKeys[col];
    }
}

TEST(ThemePresets, ByNameIsExactAndIdentityPreserving)
{
    // byName returns a pointer to the registry entry, so equality means that two lookups reach the
    // same entry. The next check ties its tokens to the third entry of all().
    EXPECT_EQ(ThemePresetRegistry::byName("krellinDark"), ThemePresetRegistry::byName("krellinDark"));
    EXPECT_EQ(ThemePresetRegistry::byName("krellinDark")->tokens.get(), ThemePresetRegistry::all()[2].tokens.get());
    EXPECT_EQ(ThemePresetRegistry::byName("KrellinDark"), nullptr);
    EXPECT_EQ(ThemePresetRegistry::byName(""), nullptr);
    EXPECT_EQ(ThemePresetRegistry::labelFor("nope"), QString());
}

TEST(ThemeTokensConversion, MapsBitsToChannelsInKeyOrder)
{
    AppTokens::Colors argb {};
    // Gives each slot its own value, so a swapped or skipped slot shows up. Slot 39, for example,
    // holds 0x01020300 + 39 = 0x01020327.
    for (std::size_t i = 0; i < AppTokens::kCount; ++i)
        argb[i] = 0x01020300u + std::uint32_t(i);
    argb[5] = 4294967295u; // surface: opaque white as stored
    const TokensRef t = toAppTokens(ThemeTokens(argb));
    EXPECT_EQ(t->primary(), 0x01020300u);
    EXPECT_EQ(t->themeTokenEditorRowFill(), 0x01020300u + 39);
    const QColor surface = ThemeObject::toColor(t->surface());
    EXPECT_EQ(surface, QColor(255, 255, 255, 255));
    // Slot 0 holds 0x01020300, which splits from the top byte down into alpha 1, red 2, green 3
    // and blue 0. Four different bytes reveal a mix-up between ARGB and RGBA order.
    const QColor first = ThemeObject::toColor(t->primary());
    EXPECT_EQ(first.alpha(), 1);
    EXPECT_EQ(first.red(), 2);
    EXPECT_EQ(first.green(), 3);
    EXPECT_EQ(first.blue(), 0);
    EXPECT_EQ(t->frameShape(), FrameShape::circle);
}

// Colours are packed as 0xAARRGGBB; degrees may be negative or a full turn.
struct HueCase {
    std::uint32_t in;
    int degrees;
    std::uint32_t out;
};

class ShiftHue : public testing::TestWithParam<HueCase> { };

TEST_P(ShiftHue, RotatesAsSpecified)
{
    // The failure text prints the colour in hex and then switches back to decimal, otherwise the
    // degrees would be printed in hex too.
    const auto c = GetParam();
    EXPECT_EQ(shiftHue(c.in, c.degrees), c.out) << std::hex << c.in << " by " << std::dec << c.degrees;
}

INSTANTIATE_TEST_SUITE_P(Examples, ShiftHue,
    testing::Values(HueCase { 0xFF006B67, 15, 0xFF00546B }, // teal, hue ~177.8
        HueCase { 0xFF006B67, 0, 0xFF006B67 }, HueCase { 0x80006B67, 15, 0x8000546B }, // alpha kept
        HueCase { 0xFFFF1500, -15, 0xFFFF002B }, // hue ~5 wraps to ~350
        HueCase { 0xFFFF0000, 360, 0xFFFF0000 }, HueCase { 0xFFFF0000, 120, 0xFF00FF00 },
        HueCase { 0xFFFFFFFF, 15, 0xFFFFFFFF }, // greys have no hue
        HueCase { 0xFF2A2A2A, -15, 0xFF2A2A2A }, HueCase { 0xFF000000, 7, 0xFF000000 },
        HueCase { 0x00000000, 15, 0x00000000 }));

TEST(ShiftHueWrap, NegativeSumWrapsIntoRange)
{
    // Hue 4.9 minus 15 is -10.1, which must come back as 349.9. hslHueF runs from 0 to 1, hence
    // the factor 360, and the tolerance absorbs the rounding of channels to 8 bits.
    const QColor out = ThemeObject::toColor(shiftHue(0xFFFF1500, -15));
    EXPECT_NEAR(out.hslHueF() * 360, 350.0, 0.5);
}

TEST(Brightness, PresetInstancesAnswerTheirDeclaration)
{
    // Passes the registry's own instances, since it is the instance that links a token set to its
    // declared brightness.
    for (const auto &p : ThemePresetRegistry::all())
        EXPECT_EQ(deriveBrightness(p.tokens), p.brightness) << p.key.toStdString();
}

TEST(Brightness, OtherSetsAreJudgedBySurfaceLuminance)
{
    // Equal values but another instance: decided by luminance, same answer.
    EXPECT_EQ(deriveBrightness(std::make_shared<const AppTokens>(*preset("monochromeDark"))), Brightness::dark);
    // White has luminance 1, and 1.05 squared is 1.10, far above 0.15. The two near-black surfaces
    // that follow stay far below it.
    EXPECT_EQ(deriveBrightness(toAppTokens(customWithSurface(0xFFFFFFFF))), Brightness::light);
    EXPECT_EQ(deriveBrightness(toAppTokens(customWithSurface(0xFF0A0A0A))), Brightness::dark);
    EXPECT_EQ(deriveBrightness(toAppTokens(customWithSurface(0xFF101010))), Brightness::dark);
    // Threshold: (L + 0.05)^2 > 0.15, so L > ~0.337; mid grey 0x9E (L ~0.341) is light, 0x9C dark.
    EXPECT_EQ(deriveBrightness(toAppTokens(customWithSurface(0xFF9E9E9E))), Brightness::light);
    // Both sides of the limit in numbers: 9E gives about 0.392 squared = 0.154, just above 0.15,
    // while 9C gives about 0.382 squared = 0.146, just below. A small change to the luminance
    // formula or the threshold breaks one of the two.
    EXPECT_EQ(deriveBrightness(toAppTokens(customWithSurface(0xFF9C9C9C))), Brightness::dark);
    EXPECT_NEAR(relativeLuminance(0xFFFFFFFF), 1.0, 1e-9);
    EXPECT_NEAR(relativeLuminance(0xFF000000), 0.0, 1e-9);
}

TEST(Lerp, EndsAndMiddle)
{
    const AppTokens &a = *preset("krellinLight");
    const AppTokens &b = *preset("krellinDark");
    EXPECT_EQ(a.lerp(&b, 0.0), a);
    EXPECT_EQ(a.lerp(&b, 1.0), b);
    // With no target set there is nothing to blend towards, so the result equals the start set
    // whatever the position.
    EXPECT_EQ(a.lerp(nullptr, 0.5), a);
    // Worked for surface: FF to 0B is (255 + 11) / 2 = 133 (85), FF to 16 is 138.5, rounded to 139
    // (8B), and FF to 14 is 137.5, rounded to 138 (8A).
    const AppTokens mid = a.lerp(&b, 0.5);
    // surface FFFFFFFF -> FF0B1614: each channel halfway, rounded.
    EXPECT_EQ(mid.surface(), 0xFF858B8Au);
    // chromeGhost stays transparent, chromeHoverReveal 14000000 -> 1AFFFFFF.
    EXPECT_EQ(mid.chromeGhost(), 0u);
    // Alpha is blended like the other channels: 14 to 1A is (20 + 26) / 2 = 23 (17), and 00 to FF
    // is 127.5, rounded to 128 (80).
    EXPECT_EQ(mid.chromeHoverReveal(), 0x17808080u);
    EXPECT_EQ(mid.frameShape(), FrameShape::circle);
    // Overshooting curves stay within the channel range.
    EXPECT_EQ(a.lerp(&b, 1.5).surface() >> 24, 0xFFu);
    // At -0.5 the red of surface would be 255 + 122 = 377. It has to be clamped to 255, because an
    // overflow would spill into the neighbouring channel or wrap round.
    EXPECT_EQ(a.lerp(&b, -0.5).surface(), 0xFFFFFFFFu);
}

TEST(CopyWith, ReplacesOnlyTheAccents)
{
    const AppTokens &a = *preset("macOSHigLight");
    // The first argument is the accent and the second the subtle accent; two different values
    // expose a swap.
    const AppTokens c = a.copyWith(0x11223344, 0x55667788);
    for (std::size_t i = 0; i < AppTokens::kCount; ++i) {
        if (i == std::size_t(Token::workspaceAccent))
            EXPECT_EQ(c.colors()[i], 0x11223344u);
        else if (i == std::size_t(Token::workspaceAccentSubtle))
            EXPECT_EQ(c.colors()[i], 0x55667788u);
        else
            EXPECT_EQ(c.colors()[i], a.colors()[i]);
    }
}

TEST(ResolveBaseTokens, PresetCustomUnknownAndNone)
{
    EXPECT_EQ(resolveBaseTokens(presetOverride("macOSHigLight")), preset("macOSHigLight"));
    // An unknown preset name is not an error: it resolves to the default preset, just as having no
    // override does.
    EXPECT_EQ(resolveBaseTokens(presetOverride("doesNotExist")), preset("krellinLight"));
    EXPECT_EQ(resolveBaseTokens(std::nullopt), preset("krellinLight"));
    const auto custom = customWithSurface(0xFFFFFFFF);
    // The second argument names the preset that the custom set was based on. It adds no colours to
    // the result; the custom colours are taken as they are.
    const TokensRef t = resolveBaseTokens(ThemeOverride::custom(custom, "krellinDark"));
    EXPECT_EQ(t->colors(), custom.colors());
    // The result must be a separate instance, or deriveBrightness would answer with the dark
    // preset's declaration instead of looking at the white surface.
    EXPECT_NE(t, preset("krellinDark"));
    EXPECT_EQ(deriveBrightness(t), Brightness::light); // its base preset was dark, its surface is white
}

namespace {

// A shift of 0 means no accent rotation, which lets previewTokens hand back the preset instance
// itself.
Workspace ws(const char *id, std::optional<ThemeOverride> themeOverride, int shift = 0)
{
    return Workspace(
        { .id = QString::fromLatin1(id), .name = "W", .accentHueShift = shift, .themeOverride = themeOverride });
}

/// A configuration whose only workspace is active.
AppConfig config(std::optional<Workspace> active)
{
    // Without a workspace the first-run configuration is used; the tests below rely on it
    // resolving to the default preset.
    if (!active)
        return AppConfig::firstRun();
    return AppConfig({ .workspaces = { *active }, .activeWorkspaceId = active->id() });
}

} // namespace

TEST(ResolveSavedTokens, ActiveWorkspaceWithoutShift)
{
    // The shift of 9 is there to be ignored: resolveSavedTokens returns the unrotated preset
    // instance, whereas previewTokens applies the shift.
    EXPECT_EQ(resolveSavedTokens(config(ws("a", presetOverride("krellinDark"), 9))), preset("krellinDark"));
    EXPECT_EQ(resolveSavedTokens(config(std::nullopt)), preset("krellinLight"));
}

TEST(PreviewTokens, PresetWithoutShiftIsThePresetInstance)
{
    const TokensRef t = previewTokens(config(ws("a", presetOverride("macOSHigLight"))), std::nullopt);
    EXPECT_EQ(t, preset("macOSHigLight"));
    EXPECT_EQ(deriveBrightness(t), Brightness::light);
}

TEST(PreviewTokens, ShiftRotatesOnlyTheTwoAccents)
{
    const TokensRef base = preset("macOSHigLight");
    const TokensRef t = previewTokens(config(ws("a", presetOverride("macOSHigLight"), -15)), std::nullopt);
    // A shift that changes colours needs a new token set, since the preset instance is shared and
    // must stay as it is.
    EXPECT_NE(t, base);
    int differing = 0;
    for (std::size_t i = 0; i < AppTokens::kCount; ++i)
        differing += t->colors()[i] != base->colors()[i];
    // Counting the changed slots first proves that nothing else moved; the two named checks then
    // show which slots they are.
    EXPECT_EQ(differing, 2);
    EXPECT_EQ(t->workspaceAccent(), shiftHue(base->workspaceAccent(), -15));
    EXPECT_EQ(t->workspaceAccentSubtle(), shiftHue(base->workspaceAccentSubtle(), -15));
    // As a new instance the set is judged by its surface, which the shift left alone, so it stays
    // light.
    EXPECT_EQ(deriveBrightness(t), Brightness::light);
}

TEST(PreviewTokens, MonochromeAccentsIgnoreAnyShift)
{
    const TokensRef t = previewTokens(config(ws("a", presetOverride("monochromeDark"), 15)), std::nullopt);
    // Compares values through the pointers, because a nonzero shift may build a new instance. The
    // values match since shiftHue returns greys unchanged.
    EXPECT_EQ(*t, *preset("monochromeDark"));
}

TEST(PreviewTokens, NothingLoadedOrNoActiveWorkspaceGivesTheDefault)
{
    EXPECT_EQ(previewTokens(std::nullopt, std::nullopt), preset("krellinLight"));
    EXPECT_EQ(previewTokens(config(std::nullopt), std::nullopt), preset("krellinLight"));
    // The active id matches no workspace. The expected result is the default, not the theme of the
    // one workspace that does exist.
    const AppConfig dangling(
        { .workspaces = { ws("a", presetOverride("krellinDark")) }, .activeWorkspaceId = QString("gone") });
    EXPECT_EQ(previewTokens(dangling, std::nullopt), preset("krellinLight"));
}

TEST(PreviewTokens, SettingsWorkingCopyOnlyWhenDirtyAndSelectedIsActive)
{
    // The saved side is always active on B with krellinDark, which is not the default preset, so
    // falling back to the saved configuration can be told apart from falling back to the default.
    const AppConfig saved = config(ws("B", presetOverride("krellinDark")));
    const AppConfig workingA = config(ws("A", presetOverride("monochromeDark")));
    // The working copy counts only if it is dirty and the selected id equals the active id inside
    // that working copy. In the first case A is selected while B is active there, so its
    // macOSHigLight is ignored. In the second both are A, so monochromeDark shows although the
    // saved configuration has B active.
    struct Case {
        const char *what;
        SettingsPreviewInput input;
        const char *expected;
    } cases[] = {
        { "editing A, B active in the working copy",
            { config(ws("B", presetOverride("macOSHigLight"))), true, QString("A") }, "krellinDark" },
        { "A active in the working copy and dirty", { workingA, true, QString("A") }, "monochromeDark" },
        { "clean working copy", { workingA, false, QString("A") }, "krellinDark" },
        { "no workspace selected", { workingA, true, std::nullopt }, "krellinDark" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(previewTokens(saved, c.input), preset(c.expected)) << c.what;
}

TEST(AppThemeBuild, RolesFollowTheTokens)
{
    const AppThemeData theme = AppTheme::build(preset("krellinDark"), Brightness::dark);
    EXPECT_EQ(theme.brightness, Brightness::dark);
    // Searches the scheme by name and resolves the role to its ARGB value. A missing role records
    // a failure with its name and returns 0, so the remaining roles are still checked.
    auto role = [&](const char *name) {
        for (const auto &r : theme.colorScheme)
            if (r.name == name)
                return theme.colorOf(r);
        ADD_FAILURE() << name;
        return 0u;
    };
    EXPECT_EQ(role("primary"), 0xFF5BE0DAu);
    EXPECT_EQ(role("secondary"), 0xFF7FF0EAu);
    EXPECT_EQ(role("onSecondary"), 0xFF00211Fu);
    EXPECT_EQ(role("error"), 0xFFFF6565u);
    EXPECT_EQ(role("onError"), 0xFFFFFFFFu);
    EXPECT_EQ(role("outlineVariant"), 0xFF253533u);
    // Page background and divider are stored as token names, not as colours, so they are compared
    // with Token values.
    EXPECT_EQ(theme.pageBackground, Token::surface);
    EXPECT_EQ(theme.divider, Token::outline);

    const TextRole *display = theme.textRole("displayLarge");
    // textRole returns a pointer that is null for an unknown role, so the test has to stop before
    // dereferencing it.
    ASSERT_TRUE(display);
    EXPECT_EQ(display->family, "Manrope");
    EXPECT_EQ(display->size, 48);
    EXPECT_EQ(display->weight, 800);
    EXPECT_EQ(display->lineHeight, 1.1);
    EXPECT_EQ(display->letterSpacing, -0.5);
    const TextRole *body = theme.textRole("bodyMedium");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->family, "Inter");
    EXPECT_EQ(body->color, Token::bodyText);
    // The weight is optional; this role leaves it unset.
    EXPECT_FALSE(body->weight.has_value());
    EXPECT_EQ(theme.textRole("labelSmall")->letterSpacing, 1.5);
    EXPECT_EQ(theme.textRole("code")->family, "JetBrains Mono");
}

TEST(PreviewThemeProvider, NotifiesOnlyOnRealChanges)
{
    AppScope scope;
    auto &provider = scope.get<PreviewThemeProvider>();
    QSignalSpy spy(&provider, &PreviewThemeProvider::changed);
    EXPECT_EQ(provider.value(), preset("krellinLight"));
    // The override names the preset already shown, so resolving gives the same instance and no
    // signal may be sent.
    provider.setSavedConfiguration(config(ws("a", presetOverride("krellinLight"))));
    EXPECT_EQ(spy.count(), 0);
    provider.setSavedConfiguration(config(ws("a", presetOverride("krellinDark"))));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(provider.value(), preset("krellinDark"));
    // A dirty working copy with its active workspace selected replaces the saved configuration.
    // The shift of 5 yields a new set with rotated accents, which counts as a change even though
    // the preset is the same.
    provider.setSettingsInput(
        SettingsPreviewInput { config(ws("a", presetOverride("krellinDark"), 5)), true, QString("a") });
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(provider.value()->surface(), preset("krellinDark")->surface());
}

TEST(ThemeObject, BlendsToTheNewSetAndExposesRoles)
{
    AppScope scope;
    auto &provider = scope.get<PreviewThemeProvider>();
    auto &theme = scope.get<ThemeSingleton>();
    EXPECT_EQ(theme.blendDuration(), 200);
    EXPECT_FALSE(theme.dark());
    EXPECT_EQ(theme.tokens().value("surface").value<QColor>(), QColor(Qt::white));
    const QVariantMap title = theme.text().value("titleLarge").toMap();
    EXPECT_EQ(title.value("font").value<QFont>().family(), "Manrope");
    EXPECT_EQ(title.value("font").value<QFont>().weight(), 700);
    EXPECT_EQ(title.value("color").value<QColor>(), QColor(0x1A, 0x1A, 0x1A));

    // Attached after the initial reads, so it counts only emissions caused by the change below.
    QSignalSpy spy(&theme, &ThemeObject::tokensChanged);
    provider.setSavedConfiguration(config(ws("a", presetOverride("krellinDark"))));
    // The dark flag switches as soon as the new set arrives, while the colours are still blending.
    EXPECT_TRUE(theme.dark());
    EXPECT_TRUE(theme.blending());
    // The wait is far longer than the 200 ms blend to allow for slow machines. It is an ASSERT
    // because the checks after it need the final colours.
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return !theme.blending(); }, 5000));
    EXPECT_GE(spy.count(), 2) << "the change is shown as a blend, not a jump";
    EXPECT_EQ(theme.current(), *preset("krellinDark"));
    EXPECT_EQ(theme.pageBackground(), QColor(0x0B, 0x16, 0x14));
    EXPECT_EQ(theme.text().value("bodySmall").toMap().value("color").value<QColor>(), QColor(0x98, 0xA8, 0xA6));
}

TEST(PresetTheme, ShowsThePresetAtOnce)
{
    // Needs no AppScope or provider: the preset key alone decides what it shows, and it switches
    // without a blend.
    PresetTheme theme;
    EXPECT_EQ(theme.current(), *preset("krellinLight"));
    theme.setPresetKey("monochromeDark");
    EXPECT_FALSE(theme.blending());
    EXPECT_TRUE(theme.dark());
    EXPECT_EQ(theme.tokens().value("primary").value<QColor>(), QColor(Qt::white));
    // An unknown key goes back to the default preset and does not keep the previous one.
    theme.setPresetKey("unknown");
    EXPECT_EQ(theme.current(), *preset("krellinLight"));
}

TEST(ThemeObject, TintsAndRoleColoursForViews)
{
    AppScope scope;
    auto &theme = scope.get<ThemeSingleton>();
    const QColor primary = theme.tokens().value("primary").value<QColor>();
    const QColor washed = ThemeObject::tint(primary, 0.15);
    // QColor::rgb() leaves out the real alpha, so this checks that only the opacity changed. The
    // tolerance below covers alpha rounded to 8 bits: 38 / 255 = 0.149.
    EXPECT_EQ(washed.rgb(), primary.rgb());
    EXPECT_NEAR(washed.alphaF(), 0.15, 0.005);
    // A token wins; otherwise the colour-scheme role; unknown names give an invalid colour.
    EXPECT_EQ(theme.roleColor("recording"), theme.tokens().value("recording").value<QColor>());
    EXPECT_EQ(theme.roleColor("onSurface"), theme.tokens().value("onSurface").value<QColor>());
    // Finds a role that exists only in the colour scheme, to exercise the second lookup step. If
    // each scheme role is also a token the result is empty and that check is skipped.
    const QString schemeOnly = [&] {
        for (const QString &k : theme.colorScheme().keys())
            if (!theme.tokens().contains(k))
                return k;
        return QString();
    }();
    if (!schemeOnly.isEmpty()) {
        EXPECT_EQ(theme.roleColor(schemeOnly), theme.colorScheme().value(schemeOnly).value<QColor>());
    }
    EXPECT_FALSE(theme.roleColor("noSuchRole").isValid());
}
