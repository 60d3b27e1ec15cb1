// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orvanta/channel/contracts/bookmarks.h"
#include "orvanta/channel/contracts/finder.h"
#include "orvanta/channel/contracts/lifecycle.h"
#include "orvanta/channel/contracts/recorder.h"
#include "orvanta/channel/contracts/webcontent.h"

// The earlier name of the contracts' constants, kept for code written against it.
namespace orvanta::channel::protocol {

namespace bookmarks = contracts::bookmarks;
namespace finder = contracts::finder;
namespace lifecycle = contracts::lifecycle;
namespace webContent = contracts::webContent;
namespace recorder = contracts::recorder;

} // namespace orvanta::channel::protocol
