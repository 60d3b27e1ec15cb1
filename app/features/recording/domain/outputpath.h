// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/workspace.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvanta::app::recording {

/// Where a recording of workspace goes: its storage folder + "/recordings/" + the expanded
/// file-naming pattern + ".mp4"; none without a storage folder path. Whether the file
/// exists is the recorder's business.
std::optional<QString> buildOutputPath(const Workspace &workspace, const std::optional<QString> &activeSlotTitle,
    const std::optional<QDateTime> &now = std::nullopt);

} // namespace orvanta::app::recording
