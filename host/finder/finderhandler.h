// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "finder/filemanagerrevealer.h"

#include <orvanta/channel/methodchannel.h>

#include <memory>

namespace orvanta::host {

/// Answers "orvanta/finder": "reveal" shows a file selected in the file manager.
class FinderHandler {
public:
    FinderHandler(channel::Endpoint &endpoint, std::unique_ptr<FileManagerRevealer> revealer);
    ~FinderHandler();
    FinderHandler(const FinderHandler &) = delete;
    FinderHandler &operator=(const FinderHandler &) = delete;

private:
    channel::MethodChannel m_channel;
    std::unique_ptr<FileManagerRevealer> m_revealer;
};

} // namespace orvanta::host
