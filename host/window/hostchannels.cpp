// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/hostchannels.h"

#include "common/windowguard.h"

#include "recorder/windowrecorder.h"
#include "speech/microphoneinput.h"
#include "speech/speechmethodhandler.h"
#include "speech/speechrecognizer.h"

#include <orvanta/channel/contracts/speech.h>

namespace orvanta::host {

// Builds the objects that answer the host's channels, all on one endpoint, and puts real devices
// where the caller gave none. Speech results go two ways: to the stream handler for the event
// channel, and to the recorder for its transcript. m_window is declared first because the members
// after it are initialised from it. The destructor cuts the speech links before any member is
// destroyed.
HostChannels::HostChannels(channel::Endpoint &endpoint, QPointer<QWindow> window, Devices devices)
    : m_window(std::move(window)),
      m_snapshot(endpoint, m_window),
      m_recorder(endpoint, m_window),
      m_speechRecognizer(std::make_shared<SpeechRecognizer>(
          devices.speechAudio ? std::move(devices.speechAudio) : std::make_unique<MicrophoneInput>())),
      m_speechEventChannel(endpoint, channel::contracts::speech::eventChannelName())
{
    // Registry order: capture, recorder, speech, bookmarks, permissions, finder, webcam, web content, lifecycle.
    m_speechRecognizer->onTranscription = [this](const QString &text) { m_speechStreamHandler.send(text); };
    m_speechEventChannel.setStreamHandler(&m_speechStreamHandler);
    // The recorder writes the caption transcript of a recording from the same results.
    m_transcriptLink = QObject::connect(m_speechRecognizer.get(), &SpeechRecognizer::transcribed,
        m_speechRecognizer.get(), [this](const QString &text, bool final) {
            // Looked up for each result, since there is no recorder when the window is not a Qt
            // Quick window.
            if (WindowRecorder *recorder = m_recorder.recorder())
                recorder->noteCaption(text, final);
        });
    // Shares ownership of the recogniser, and is made after the links above so that they are in
    // place for any recognition it starts.
    m_speechMethodChannel = std::make_unique<SpeechMethodHandler>(endpoint, m_speechRecognizer);
    m_bookmarks = std::make_unique<BookmarksHandler>(
        endpoint, m_window, devices.filePicker ? std::move(devices.filePicker) : std::make_unique<DialogFilePicker>());
    m_permissions = std::make_unique<PermissionsHandler>(endpoint, m_window);
    m_finder = std::make_unique<FinderHandler>(endpoint, devices.revealer ? std::move(devices.revealer)
                                                                          : std::make_unique<FileManagerRevealer>());
    // An empty cameraSource is passed on as it is; the service then falls back to
    // FrameSource::fromEnvironment.
    m_webcam = std::make_unique<WebcamService>(endpoint, std::move(devices.cameraSource));
    m_webContent = std::make_unique<WebContentHandler>(endpoint, std::move(devices.webOpener));
    m_lifecycle = std::make_unique<LifecycleHandler>(endpoint);
}

HostChannels::~HostChannels()
{
    // The callback captures this, while the recogniser is shared and can outlive this object.
    m_speechRecognizer->onTranscription = nullptr;
    // The connection's context is the recogniser, not this object, so it would not end by itself
    // here.
    QObject::disconnect(m_transcriptLink);
    m_speechEventChannel.setStreamHandler(nullptr);
}

} // namespace orvanta::host
