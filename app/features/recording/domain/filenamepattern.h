// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvanta::app::recording {

/// Lower-cases text and replaces every run of characters other than a-z, 0-9 and "-" with
/// one "-". Hyphens at the ends stay; letters outside a-z (accented ones too) count as
/// separators.
QString slugify(const QString &text);

/// The file name stem of a recording: "{date}" (yyyy-MM-dd), "{time}" (HH-mm-ss),
/// "{workspace}" and "{slot-title}" replaced everywhere, in that order; other text stays.
/// No slot title gives "project-update". now defaults to the current local time.
QString expandFileNamePattern(const QString &pattern, const std::optional<QString> &slotTitle,
    const QString &workspaceName, const std::optional<QDateTime> &now = std::nullopt);

} // namespace orvanta::app::recording
