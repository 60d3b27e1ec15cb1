// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The 40 colour tokens in their fixed order, with the four presets' ARGB values:
// X(name, krellinLight, macOSHigLight, krellinDark, monochromeDark).
// This list is the single source for the token set, its names and the presets.
#define ORVANTA_THEME_TOKENS(X)                                                                                        \
    X(primary, 0xFF006B67, 0xFF007AFF, 0xFF5BE0DA, 0xFFFFFFFF)                                                         \
    X(primaryContainer, 0xFF66D8D2, 0xFFD6EAFF, 0xFF1C4E4B, 0xFF2A2A2A)                                                \
    X(primaryAccent, 0xFF00A69C, 0xFF0A84FF, 0xFF7FF0EA, 0xFFE0E0E0)                                                   \
    X(onPrimary, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF00211F, 0xFF0A0A0A)                                                       \
    X(onPrimaryContainer, 0xFF004846, 0xFF003A7A, 0xFFB8F1EE, 0xFFE0E0E0)                                              \
    X(surface, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF0B1614, 0xFF0A0A0A)                                                         \
    X(surfaceContainer, 0xFFF8F9FA, 0xFFF5F5F7, 0xFF131F1E, 0xFF141414)                                                \
    X(surfaceContainerHigh, 0xFFF1F3F4, 0xFFEFEFF1, 0xFF1A2928, 0xFF1E1E1E)                                            \
    X(surfaceContainerHighest, 0xFFE8EAED, 0xFFE5E5EA, 0xFF243432, 0xFF282828)                                         \
    X(onSurface, 0xFF1A1A1A, 0xFF1D1D1F, 0xFFE5EDEC, 0xFFF0F0F0)                                                       \
    X(onSurfaceVariant, 0xFF666666, 0xFF6E6E73, 0xFF98A8A6, 0xFF8A8A8A)                                                \
    X(bodyText, 0xFF4A4A4A, 0xFF48484A, 0xFFC2CDCB, 0xFFB0B0B0)                                                        \
    X(outline, 0xFFE0E0E0, 0xFFD1D1D6, 0xFF2E403E, 0xFF333333)                                                         \
    X(outlineVariant, 0xFFDADCE0, 0xFFE5E5EA, 0xFF253533, 0xFF262626)                                                  \
    X(recording, 0xFFE53935, 0xFFFF3B30, 0xFFFF6565, 0xFFFF4444)                                                       \
    X(paused, 0xFFFB8C00, 0xFFFF9500, 0xFFFFB23A, 0xFFCCCCCC)                                                          \
    X(workspaceAccent, 0xFF006B67, 0xFF007AFF, 0xFF5BE0DA, 0xFFFFFFFF)                                                 \
    X(onWorkspaceAccent, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF00211F, 0xFF0A0A0A)                                               \
    X(workspaceAccentSubtle, 0xFFE0F5F4, 0xFFE8F0FE, 0xFF1C4E4B, 0xFF2A2A2A)                                           \
    X(customerLogo, 0xFF1A1A1A, 0xFF1D1D1F, 0xFFE5EDEC, 0xFFF0F0F0)                                                    \
    X(customerName, 0xFF1A1A1A, 0xFF1D1D1F, 0xFFE5EDEC, 0xFFF0F0F0)                                                    \
    X(presenterName, 0xFF006B67, 0xFF007AFF, 0xFF5BE0DA, 0xFFFFFFFF)                                                   \
    X(presenterTitle, 0xFF666666, 0xFF6E6E73, 0xFF98A8A6, 0xFF8A8A8A)                                                  \
    X(presenterAvatar, 0xFFE0F5F4, 0xFFE8F0FE, 0xFF1C4E4B, 0xFF2A2A2A)                                                 \
    X(chromeGhost, 0x00000000, 0x00000000, 0x00000000, 0x00000000)                                                     \
    X(chromeHoverReveal, 0x14000000, 0x14000000, 0x1AFFFFFF, 0x1AFFFFFF)                                               \
    X(chromeActiveRecording, 0x1AE53935, 0x1AFF3B30, 0x1AFF6565, 0x1AFF4444)                                           \
    X(slotRowDefault, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF131F1E, 0xFF141414)                                                  \
    X(slotRowActive, 0xFFE0F5F4, 0xFFE8F0FE, 0xFF1C4E4B, 0xFF2A2A2A)                                                   \
    X(slotRowDragTarget, 0xFFB2EBE7, 0xFFCCDFF8, 0xFF245A57, 0xFF333333)                                               \
    X(slotDragHandleIdle, 0xFFDADCE0, 0xFFD1D1D6, 0xFF2E403E, 0xFF333333)                                              \
    X(slotDragHandleHovered, 0xFF006B67, 0xFF007AFF, 0xFF5BE0DA, 0xFFFFFFFF)                                           \
    X(privacyBadgeFill, 0xFF006B67, 0xFF34C759, 0xFF5BE0DA, 0xFFFFFFFF)                                                \
    X(privacyBadgeOn, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF00211F, 0xFF0A0A0A)                                                  \
    X(subtitleRowCurrent, 0xFF006B67, 0xFF007AFF, 0xFF5BE0DA, 0xFFFFFFFF)                                              \
    X(subtitleRowFading, 0xFF99C5C3, 0xFF99B8E0, 0xFF3A8A86, 0xFF666666)                                               \
    X(subtitleBackground, 0xE6FFFFFF, 0xE6FFFFFF, 0xE60B1614, 0xE60A0A0A)                                              \
    X(themePresetSwatch, 0xFFF1F3F4, 0xFFF5F5F7, 0xFF1A2928, 0xFF1E1E1E)                                               \
    X(themePresetSwatchActive, 0xFF006B67, 0xFF007AFF, 0xFF5BE0DA, 0xFFFFFFFF)                                         \
    X(themeTokenEditorRowFill, 0xFFF8F9FA, 0xFFF5F5F7, 0xFF131F1E, 0xFF141414)
