// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/jsonread.h"

#include <functional>
#include <map>

namespace orvanta::app {

/// Turns a parsed configuration of one schema version into one of the next version.
using Migration = std::function<Json(const Json &)>;

/// Source version → migration to the next version.
const std::map<qint64, Migration> &migrationRegistry();

/// Version 1 kept a presenter identity in each workspace; version 2 keeps one global
/// identity: the active workspace's, else the first workspace's that has one.
Json migrateV1ToV2(const Json &root);

} // namespace orvanta::app
