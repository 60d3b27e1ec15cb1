// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/recording/domain/outputpath.h"

#include "features/recording/domain/filenamepattern.h"

namespace orvanta::app::recording {

// Decides where a recording is written, first the folder and then the full file path. A policy
// folder whose resolved path is empty counts as not set, so the choice falls through to the
// storage folder: "/data/ws" gives "/data/ws/recordings".
std::optional<QString> recordingsFolder(const Workspace &workspace, const std::optional<QString> &storageFolder)
{
    const auto &output = workspace.recordingPolicy().outputFolderBookmark();
    if (output && !output->resolvedPath().isEmpty())
        return output->resolvedPath();
    if (!storageFolder || storageFolder->isEmpty())
        return std::nullopt;
    return *storageFolder + QStringLiteral("/recordings");
}

std::optional<QString> buildOutputPath(const Workspace &workspace, const std::optional<QString> &storageFolder,
    const std::optional<QString> &activeSlotTitle, const std::optional<QDateTime> &now)
{
    const std::optional<QString> folder = recordingsFolder(workspace, storageFolder);
    if (!folder)
        return std::nullopt;
    const QString stem = expandFileNamePattern(
        workspace.recordingPolicy().fileNamingPattern(), activeSlotTitle, workspace.name(), now);
    // With that folder and the stem "project-update" the result is
    // "/data/ws/recordings/project-update.mp4".
    return *folder + QLatin1Char('/') + stem + QStringLiteral(".mp4");
}

} // namespace orvanta::app::recording
