// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/appconfig.h"

namespace orvanta::test {

// Builds the bookmark from the path alone, without touching the disk. The data is the Base64 of
// the UTF-8 path, so "/x" gives "L3g=" and equal paths give equal bookmarks. Base64 is plain
// ASCII, which makes fromLatin1 lossless.
inline app::SecurityScopedBookmark bookmark(const QString &path, bool stale = false)
{
    return app::SecurityScopedBookmark(
        {.bookmarkData = QString::fromLatin1(path.toUtf8().toBase64()), .resolvedPath = path, .isStale = stale});
}

// The order also goes into the title and the last digits of the creation time: order 2 gives
// 1700000000123458 microseconds. Slots of one workspace thus differ in time, and rounding to
// milliseconds would show up in a comparison.
inline app::Slot slot(const QString &id, int order, app::SlotType type = app::SlotType::markdown)
{
    return app::Slot({.id = id,
                      .title = QStringLiteral("Slide ") + QString::number(order),
                      .type = type,
                      .source = QStringLiteral("/home/p/docs/") + id + QStringLiteral(".md"),
                      .sourceBookmark = std::nullopt,
                      .displayOrder = order,
                      .createdAt = app::Timestamp::fromMicros(1'700'000'000'123'456LL + order)});
}

// Slots count from 1 and take their ids from the workspace, such as ws_a_s1. Their types cycle
// through the enum values 1, 2, 0, so three slots cover all three values, and a count of 0 gives
// an empty list. The update time lies 100 s and 1 microsecond after creation.
inline app::Workspace workspace(const QString &id, const QString &name, int slotCount = 2)
{
    QList<app::Slot> slotItems;
    for (int i = 1; i <= slotCount; ++i)
        slotItems.append(slot(id + QStringLiteral("_s") + QString::number(i), i,
                          static_cast<app::SlotType>(i % 3)));
    return app::Workspace({.id = id,
                           .name = name,
                           .slotList = slotItems,
                           .createdAt = app::Timestamp::fromMicros(1'700'000'000'000'000LL),
                           .updatedAt = app::Timestamp::fromMicros(1'700'000'100'000'001LL)});
}

/// A configuration with every optional field set somewhere, non-ASCII text and
/// microsecond time stamps.
inline app::AppConfig richConfig()
{
    using namespace app;
    // Each index gets its own value, for example 0xFF020406 at index 2, so swapped or shifted
    // colours are noticed.
    ThemeTokens::Colors colors{};
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = 0xFF000000u + std::uint32_t(i * 0x010203);
    // The largest 32-bit unsigned value, which a signed 32-bit integer cannot hold.
    colors[0] = 4294967295u;
    // The values include a negative hue shift, a stale bookmark and fractions. -12.5, 40.25 and
    // 1.5 are exact in binary, so they can be compared for equality.
    Workspace a = workspace(QStringLiteral("ws_a"), QStringLiteral("Acme Größe — “Q3”"), 3)
                      .copyWith({.storageFolderBookmark = bookmark(QStringLiteral("/data/acme")),
                                 .logoBookmark = bookmark(QStringLiteral("/data/acme/logo.png"), true),
                                 .accentHueShift = -40,
                                 .themeOverride = ThemeOverride::custom(ThemeTokens(colors), QStringLiteral("krellinDark")),
                                 .recordingPolicy = RecordingPolicy().copyWith(
                                     {.frameRate = 60,
                                      .audioSidecar = false,
                                      .outputFolderBookmark = bookmark(QStringLiteral("/rec")),
                                      .fileNamingPattern = QStringLiteral("{workspace}_{date}"),
                                      .recordingQuality = RecordingQuality::high}),
                                 .sidebarState = SidebarState::semiOpen,
                                 .webcamPlacement = WebcamPlacement({.dx = -12.5, .dy = 40.25, .scale = 1.5})});
    QList<Slot> slotItems = a.slotList();
    // Index 1 exists because this workspace was made with three slots. Only this slot gets a
    // source bookmark, so the list holds slots with and without one.
    slotItems[1] = slotItems[1].copyWith({.type = SlotType::url,
                                  .source = QStringLiteral("https://example.com/a?b=1"),
                                  .sourceBookmark = bookmark(QStringLiteral("/x"))});
    // The change was made to a local list, so it has to be put back into the workspace.
    a = a.copyWith({.slotList = slotItems});
    // The counterpart to the first workspace: no slots, and a preset theme instead of a custom
    // one.
    Workspace b = workspace(QStringLiteral("ws_b"), QStringLiteral("Beta"), 0)
                      .copyWith({.themeOverride = ThemeOverride::preset(QStringLiteral("monochromeDark"))});
    PresenterIdentity identity({.displayName = QStringLiteral("Ada Lovelace"),
                                .title = QStringLiteral("Principal"),
                                .avatarBookmark = bookmark(QStringLiteral("/global/avatar.png"))});
    // The second workspace is the active one, so code that simply picks the first would give a
    // different result.
    return AppConfig({.schemaVersion = 2,
                      .workspaces = {a, b},
                      .activeWorkspaceId = QStringLiteral("ws_b"),
                      .globalSettings = GlobalSettings({.defaultLocale = QStringLiteral("en"),
                                                        .showOnboarding = false,
                                                        .presenterIdentity = identity})});
}

/// A configuration of the given size whose content depends on the index, so that saved
/// values can be told apart and rebuilt.
inline app::AppConfig generatedConfig(int index, int workspaces, int slotsPerWorkspace)
{
    // Nothing here depends on the clock or on chance, so the same arguments rebuild an equal
    // configuration to compare with. Ids stay the same for every index while names change: index 7
    // gives ws_0 the name "Workspace 0 v7".
    QList<app::Workspace> list;
    for (int w = 0; w < workspaces; ++w)
        list.append(workspace(QStringLiteral("ws_%1").arg(w), QStringLiteral("Workspace %1 v%2").arg(w).arg(index),
                              slotsPerWorkspace));
    // Without workspaces there is no ws_0 to point to, so the active id stays unset. The index
    // then shows only in the global settings: 7 gives "Saved 7" and showOnboarding false.
    return app::AppConfig({.schemaVersion = 2,
                           .workspaces = list,
                           .activeWorkspaceId = workspaces ? std::optional<QString>(QStringLiteral("ws_0")) : std::nullopt,
                           .globalSettings = app::GlobalSettings({.defaultLocale = QStringLiteral("en"),
                                                                  .showOnboarding = index % 2 == 0,
                                                                  .presenterIdentity = app::PresenterIdentity(
                                                                      {.displayName = QStringLiteral("Saved %1").arg(index)})})});
}

} // namespace orvanta::test
