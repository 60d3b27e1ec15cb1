// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/outline/domain/tocentry.h"

#include <QMap>
#include <QString>

namespace orvanta::app::stage {

/// Page script listing h1-h4 headings as JSON ({level, text, id}).
extern const QString kHeadingScript;
/// Page script listing each h1-h4 heading's document offset as JSON ({id, top}).
extern const QString kPositionScript;

/// Offsets as the page scripts expect them: always with a fractional part ("120.0").
QString formatOffset(double offset);

/// id → top from the position script's JSON; entries without a text id or numeric top
/// are skipped; undecodable text gives an empty map.
QMap<QString, double> parseHeadingPositions(const QString &json);

/// The script that scrolls the page to an outline entry: by stored offset for entries
/// without a real id ("idx-" ids or none), by element id otherwise (apostrophes escaped).
QString jumpScript(const outline::TocEntry &entry, const QMap<QString, double> &offsets);

/// The script that restores a preserved scroll offset.
QString restoreScript(double offset);

/// What a failed reload says: the error's own description, or the error type's name.
QString reloadFailureDescription(const QString &description, const QString &errorTypeName);

} // namespace orvanta::app::stage
