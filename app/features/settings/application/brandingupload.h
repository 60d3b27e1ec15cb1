// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/workspace.h"
#include "features/settings/domain/settingsrules.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <optional>

namespace orvanta::app {
class AppScope;
}

namespace orvanta::app::settings {

/// Picks a logo (for the given workspace's storage folder) or an avatar (for the global
/// folder), validates it, copies it into the application's folder off the GUI thread and
/// bookmarks the copy. None when cancelled, when the screen (context) went away, or on a
/// failure, which was shown in an error snack bar. Access to the picked file is always
/// closed afterwards.
QCoro::Task<std::optional<SecurityScopedBookmark>> pickBrandingImage(
    AppScope &scope, BrandingAsset asset, std::optional<Workspace> workspace, QPointer<QObject> context);

/// The copy itself (blocking; run it off the GUI thread): validation, folder creation and
/// the copy under the first free name, never replacing a file. Throws BrandingRefused
/// with the user message, or std::runtime_error when the file system fails.
QString copyBrandingFile(
    BrandingAsset asset, const QString &pickedPath, const QString &folder, const QString &workspaceId = {});

/// Removes the given copies (blocking; they are small). Failures are left for the next time.
void removeBrandingCopies(const QStringList &paths);

/// A picked file refused by validation; what() is the user message.
class BrandingRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace orvanta::app::settings
