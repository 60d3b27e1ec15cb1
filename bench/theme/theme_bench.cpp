// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the theme's per-frame work during a blend, and of the colour rules.
#include "core/theme/apptokens.h"
#include "core/theme/themealgorithms.h"
#include "core/theme/themeobject.h"
#include "core/theme/themepresetregistry.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace orvanta::app;

// Times four pieces of theme work separately: blending two token sets, shifting a hue, deriving
// brightness from a copied token set, and switching a whole theme. Inputs change between
// iterations except in the brightness case, and DoNotOptimize keeps the unused results from being
// optimised away.
static void BM_Lerp(benchmark::State &state)
{
    const AppTokens &a = *ThemePresetRegistry::byName("krellinLight")->tokens;
    const AppTokens &b = *ThemePresetRegistry::byName("krellinDark")->tokens;
    double t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.lerp(&b, t));
        // The test runs before the step, so the last blend before the reset gets a value just
        // above 1.
        t = t > 1 ? 0 : t + 0.01;
    }
}
BENCHMARK(BM_Lerp);

static void BM_ShiftHue(benchmark::State &state)
{
    int d = -15;
    for (auto _ : state) {
        benchmark::DoNotOptimize(shiftHue(0xFF006B67, d));
        // Sweeps -15 to 15 inclusive, 31 shifts, then wraps.
        d = d == 15 ? -15 : d + 1;
    }
}
BENCHMARK(BM_ShiftHue);

static void BM_DeriveBrightnessCustom(benchmark::State &state)
{
    // The copy has its own address, distinct from the registry's token object.
    const TokensRef custom = std::make_shared<const AppTokens>(*ThemePresetRegistry::byName("krellinDark")->tokens);
    for (auto _ : state)
        benchmark::DoNotOptimize(deriveBrightness(custom));
}
BENCHMARK(BM_DeriveBrightnessCustom);

// One blend frame as the view sees it: blended tokens, colour scheme and text roles rebuilt.
static void BM_ThemeFrame(benchmark::State &state)
{
    PresetTheme theme;
    const QString keys[2] = { QStringLiteral("krellinLight"), QStringLiteral("krellinDark") };
    int i = 0;
    for (auto _ : state) {
        // The toggle picks index 1 first, then 0, so consecutive passes never set the same key.
        theme.setPresetKey(keys[i ^= 1]);
        benchmark::DoNotOptimize(theme.tokens());
    }
}
BENCHMARK(BM_ThemeFrame);

int main(int argc, char **argv)
{
    // Must precede the QGuiApplication constructor, which loads the platform plugin; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
