// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/slot.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvanta::app {

/// The local files an HTML text refers to (src/href attributes, then url(), then @import),
/// trimmed, in text order within each kind; duplicates stay.
QStringList htmlLocalRefs(const QString &html);
bool htmlHasLocalRefs(const QString &html);

/// Whether a path names an existing regular file; may throw when it cannot tell.
using RegularFileTest = std::function<bool(const QString &path)>;

/// The folder to propose for an access grant so the page's local references keep loading:
/// the common ancestor of the page's folder and the folders of the files it references
/// that exist, or the page's folder when that ancestor would be the root.
QString inferHtmlBookmarkDir(const QString &html, const QString &htmlPath, const RegularFileTest &isRegularFile);

/// The longest shared leading run of path components, or none ("/" counts as one).
std::optional<QString> commonAncestor(const QStringList &paths);

/// What a slot's watcher watches: none for url slots and web addresses; a file URL's path;
/// any other source as it stands.
std::optional<QString> localSourcePath(const Slot &slot);

} // namespace orvanta::app
