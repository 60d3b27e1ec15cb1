// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/appconfig.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace orvanta::app::settings {

/// The rail's rows: the workspaces by createdAt, oldest first (ties keep list order).
QList<Workspace> railOrder(const AppConfig &config);
/// A rail row's label: the name, or "Untitled" when it is empty.
QString railLabel(const QString &name);

/// The preset card to mark: a preset override's key, a custom override's base preset, else
/// "krellinLight".
QString effectivePresetKey(const Workspace &workspace);

/// "+0°", "-5°", "+5°".
QString hueShiftLabel(int degrees);

/// "~90 MB per minute at 30 fps".
QString qualityEstimate(RecordingQuality quality, int frameRate);

/// The frame rate segment shown selected: 24 for 24, 30 for anything else.
int shownFrameRate(int frameRate);

/// The two patterns the picker offers, and the one it shows for a stored pattern.
QStringList offeredNamingPatterns();
QString shownNamingPattern(const QString &pattern);
/// "Preview: " + the expanded pattern for the slot "project update" + ".mp4".
QString namingPreview(const QString &pattern, const QString &workspaceName, const QDateTime &now);

/// The presenter preview's name: the display name, else the active workspace's name, else
/// "(no name)".
QString shownPresenterName(const std::optional<PresenterIdentity> &identity, const QString &activeWorkspaceName);
/// The avatar placeholder's initials: from the identity's display name when there is an
/// identity, else from the active workspace's name; one word gives one letter, more give
/// the first letters of the first two; "?" when empty.
QString avatarInitials(const std::optional<PresenterIdentity> &identity, const QString &activeWorkspaceName);
/// The logo placeholder: the name's first character upper-cased, "?" when empty.
QString logoPlaceholder(const QString &workspaceName);

/// The two branding images.
enum class BrandingAsset { logo, avatar };
QStringList acceptedExtensions(BrandingAsset asset);
/// The picker purpose: "workspace-logo" or "presenter-avatar".
QString pickerPurpose(BrandingAsset asset);
/// 1 MiB: larger files are refused.
inline constexpr qint64 kMaxBrandingBytes = 1048576;
/// The message refusing the picked file, or none when it may be used. size is ignored
/// when the file does not exist.
std::optional<QString> validateBrandingFile(BrandingAsset asset, const QString &path, bool exists, qint64 size);
/// Where the n-th copy goes: folder + "/assets/logo-" + workspace id + "-" + n + "." or
/// folder + "/assets/avatar-" + n + "." + the lower-cased extension of the picked path
/// ("png" without one). Each pick gets a new name, so Cancel can give the old picture
/// back and workspaces sharing a folder never overwrite each other's logo.
QString brandingCopyPath(
    BrandingAsset asset, const QString &folder, const QString &pickedPath, const QString &workspaceId, int n);
/// True for the names the app gives its copies, including the older "logo.<ext>" and
/// "avatar.<ext>" in an "assets" folder: only such files are ever removed.
bool isBrandingCopy(const QString &path);
/// The copies to remove once the form ends: those picked during it and every copy the
/// configuration used before, unless the configuration after still uses it.
QStringList brandingCopiesToRemove(const QStringList &picked, const AppConfig &before, const AppConfig &after);

} // namespace orvanta::app::settings
