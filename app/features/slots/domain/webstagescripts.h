// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/toc/domain/tocentry.h"
#include "main/appexport.h"

#include <QMap>
#include <QString>

namespace orvanta::app::slot {

/// Page script listing h1-h4 headings as JSON ({level, text, id}).
ORVANTA_APP_EXPORT extern const QString kHeadingScript;
/// Page script listing each h1-h4 heading's document offset as JSON ({id, top}).
ORVANTA_APP_EXPORT extern const QString kPositionScript;

/// Offsets as the page scripts expect them: always with a fractional part ("120.0").
ORVANTA_APP_EXPORT QString formatOffset(double offset);

/// id → top from the position script's JSON; entries without a text id or numeric top
/// are skipped; undecodable text gives an empty map.
ORVANTA_APP_EXPORT QMap<QString, double> parseHeadingPositions(const QString &json);

/// The script that scrolls the page to an outline entry: by stored offset for entries
/// without a real id ("idx-" ids or none), by element id otherwise (apostrophes escaped).
ORVANTA_APP_EXPORT QString jumpScript(const toc::TocEntry &entry, const QMap<QString, double> &offsets);

/// The script that restores a preserved scroll offset.
ORVANTA_APP_EXPORT QString restoreScript(double offset);

/// What a failed reload says: the error's own description, or the error type's name.
ORVANTA_APP_EXPORT QString reloadFailureDescription(const QString &description, const QString &errorTypeName);

} // namespace orvanta::app::slot
