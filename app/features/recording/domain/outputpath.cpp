// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/recording/domain/outputpath.h"

#include "features/recording/domain/filenamepattern.h"

namespace orvanta::app::recording {

std::optional<QString> buildOutputPath(const Workspace &workspace, const std::optional<QString> &activeSlotTitle,
                                       const std::optional<QDateTime> &now)
{
    const auto &bookmark = workspace.storageFolderBookmark();
    if (!bookmark || bookmark->resolvedPath().isEmpty())
        return std::nullopt;
    const QString stem =
        expandFileNamePattern(workspace.recordingPolicy().fileNamingPattern(), activeSlotTitle, workspace.name(), now);
    return bookmark->resolvedPath() + QStringLiteral("/recordings/") + stem + QStringLiteral(".mp4");
}

} // namespace orvanta::app::recording
