// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace orvanta::app {

/// The application support folder: $XDG_DATA_HOME/orvanta, else ~/.local/share/orvanta
/// (the home from the password database when HOME is unset). Read afresh on every call.
QString applicationSupportFolder();

} // namespace orvanta::app
