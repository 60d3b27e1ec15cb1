// SPDX-License-Identifier: GPL-3.0-or-later
#include "orvanta/channel/contracts/all.h"

#include "orvanta/channel/contracts/bookmarks.h"
#include "orvanta/channel/contracts/finder.h"
#include "orvanta/channel/contracts/lifecycle.h"
#include "orvanta/channel/contracts/permissions.h"
#include "orvanta/channel/contracts/recorder.h"
#include "orvanta/channel/contracts/speech.h"
#include "orvanta/channel/contracts/webcam.h"
#include "orvanta/channel/contracts/webcontent.h"
#include "orvanta/channel/contracts/windowcapture.h"

namespace orvanta::channel::contracts {

// Collects the contract tables into one list, built afresh on each call, whose pointers the caller
// borrows and must not delete. The list is kept by hand: a further contract needs its header and
// its table added here to be included.
std::vector<const ContractTable *> allTables()
{
    return { &bookmarks::table(), &finder::table(), &lifecycle::table(), &webContent::table(), &speech::table(),
        &recorder::table(), &permissions::table(), &windowCapture::table(), &webcam::table() };
}

} // namespace orvanta::channel::contracts
