// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace orvanta::app {

/// The outcome of one permission request as the first-run flow records it.
enum class PermissionGrant {
    unknown, ///< not asked yet, or an answer that is none of the known words
    granted,
    denied, ///< refused, or the request failed
    restricted, ///< the system does not allow it to be granted
    skipped, ///< the user went on without it (speech recognition only)
};

/// The host's status word: "granted", "denied", "restricted"; anything else (or none) is unknown.
PermissionGrant grantFromStatus(const std::optional<QString> &status);
/// "unknown", "granted", ... as the grant is spelt.
QString grantName(PermissionGrant grant);
/// The summary's mark: "?", "✓", "✕", "⛔", "⏭".
QString grantMark(PermissionGrant grant);
/// The theme token the mark is drawn in: "onSurfaceVariant", "primary" or "error".
QString grantMarkColorRole(PermissionGrant grant);

} // namespace orvanta::app
