// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/workspace.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvanta::app::recording {

/// The one folder where a workspace's recordings are written and listed: the recording
/// policy's output folder when one is set, otherwise "<storage folder>/recordings"; none
/// when neither path is known. storageFolder is the resolved storage folder (the
/// app-managed default included), or none/empty when it could not be resolved.
std::optional<QString> recordingsFolder(const Workspace &workspace, const std::optional<QString> &storageFolder);

/// Where a recording of workspace goes: recordingsFolder + "/" + the expanded file-naming
/// pattern + ".mp4"; none without a folder. Whether the file exists is the recorder's
/// business.
std::optional<QString> buildOutputPath(const Workspace &workspace, const std::optional<QString> &storageFolder,
    const std::optional<QString> &activeSlotTitle, const std::optional<QDateTime> &now = std::nullopt);

} // namespace orvanta::app::recording
