// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bookmarks/bookmarkshandler.h"
#include "finder/finderhandler.h"
#include "permissions/permissionshandler.h"
#include "recorder/recorderhandler.h"
#include "snapshot/snapshothandler.h"
#include "speech/audioinput.h"
#include "speech/speechstreamhandler.h"
#include "web/webcontenthandler.h"
#include "webcam/webcamservice.h"
#include "window/lifecyclehandler.h"
#include "window/pendinghandler.h"

#include <orvanta/channel/eventchannel.h>

#include <QPointer>
#include <QWindow>

#include <memory>
#include <vector>

namespace orvanta::host {

class SpeechMethodHandler;
class SpeechRecognizer;

/// Every channel between the host and the library with the object that answers it.
/// Created once the window exists; handlers that need the window hold it weakly, so a
/// call arriving after the window is gone gets "Window deallocated" instead of a crash.
class HostChannels {
public:
    /// Replaceable devices; what is left empty gets the real implementation.
    struct Devices {
        std::unique_ptr<FilePicker> filePicker;
        std::unique_ptr<FileManagerRevealer> revealer;
        /// Where the speech recogniser listens (the default microphone).
        std::unique_ptr<AudioInput> speechAudio;
        /// Where camera pictures come from (the system camera, or what the environment says).
        WebcamService::SourceFactory cameraSource;
        /// Where web addresses a page hands out go (the system browser).
        WebContentHandler::UrlOpener webOpener;
    };

    HostChannels(channel::Endpoint &endpoint, QPointer<QWindow> window, Devices devices = {});
    ~HostChannels();
    HostChannels(const HostChannels &) = delete;
    HostChannels &operator=(const HostChannels &) = delete;

    SpeechStreamHandler &speechStreamHandler() { return m_speechStreamHandler; }
    BookmarksHandler &bookmarks() { return *m_bookmarks; }
    SpeechRecognizer &speechRecognizer() { return *m_speechRecognizer; }
    /// The window's recorder (null when the window is not a Qt Quick window).
    WindowRecorder *recorder() const { return m_recorder.recorder(); }
    WebcamService &webcam() { return *m_webcam; }
    WebContentHandler &webContent() { return *m_webContent; }
    LifecycleHandler &lifecycle() { return *m_lifecycle; }

private:
    QPointer<QWindow> m_window;
    SnapshotHandler m_snapshot;
    RecorderHandler m_recorder;
    std::shared_ptr<SpeechRecognizer> m_speechRecognizer;
    QMetaObject::Connection m_transcriptLink; // recogniser → recorder's caption transcript
    SpeechStreamHandler m_speechStreamHandler;
    channel::EventChannel m_speechEventChannel;
    std::unique_ptr<SpeechMethodHandler> m_speechMethodChannel;
    std::unique_ptr<BookmarksHandler> m_bookmarks;
    std::unique_ptr<PermissionsHandler> m_permissions;
    std::unique_ptr<FinderHandler> m_finder;
    std::unique_ptr<WebcamService> m_webcam;
    std::unique_ptr<WebContentHandler> m_webContent;
    std::unique_ptr<LifecycleHandler> m_lifecycle;
    // Services not built yet answer "not implemented".
    std::vector<std::unique_ptr<PendingHandler>> m_pending;
};

} // namespace orvanta::host
