// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bookmarks/bookmarkshandler.h"
#include "finder/finderhandler.h"
#include "speech/speechstreamhandler.h"
#include "window/pendinghandler.h"

#include <orvanta/channel/eventchannel.h>

#include <QPointer>
#include <QWindow>

#include <memory>
#include <vector>

namespace orvanta::host {

/// Every channel between the host and the library with the object that answers it.
/// Created once the window exists; handlers that need the window hold it weakly, so a
/// call arriving after the window is gone gets "Window deallocated" instead of a crash.
class HostChannels {
public:
    /// Replaceable devices; what is left empty gets the real implementation.
    struct Devices {
        std::unique_ptr<FilePicker> filePicker;
        std::unique_ptr<FileManagerRevealer> revealer;
    };

    HostChannels(channel::Endpoint &endpoint, QPointer<QWindow> window, Devices devices = {});
    ~HostChannels();
    HostChannels(const HostChannels &) = delete;
    HostChannels &operator=(const HostChannels &) = delete;

    SpeechStreamHandler &speechStreamHandler() { return m_speechStreamHandler; }
    BookmarksHandler &bookmarks() { return *m_bookmarks; }

private:
    QPointer<QWindow> m_window;
    SpeechStreamHandler m_speechStreamHandler;
    channel::EventChannel m_speechEventChannel;
    std::unique_ptr<BookmarksHandler> m_bookmarks;
    std::unique_ptr<FinderHandler> m_finder;
    // Services not built yet answer "not implemented".
    std::vector<std::unique_ptr<PendingHandler>> m_pending;
};

} // namespace orvanta::host
