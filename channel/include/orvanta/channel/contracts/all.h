// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orvanta/channel/contracts/contract.h"

#include <vector>

namespace orvanta::channel::contracts {

/// The table of every channel's contract.
std::vector<const ContractTable *> allTables();

} // namespace orvanta::channel::contracts
