// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A recording's audio side driven without the window: a stand-in for the video side's
// timeline and an audio-only MP4 as the primary file.

#include "media/audiofilewriter.h"
#include "audio/recorderaudio.h"

#include <QtGlobal>

#include <atomic>
#include <mutex>

namespace orvanta::test {

using namespace orvanta::host;

/// The video side as the audio callback sees it; set by the test.
struct FakeVideoSide {
    mutable std::mutex mutex;
    RecorderTimeline timeline;
    MediaTime lastObserved = MediaTime::zero();

    RecorderTimeline snapshot() const
    {
        std::lock_guard lock(mutex);
        return timeline;
    }
    void observe(MediaTime end)
    {
        std::lock_guard lock(mutex);
        if (end > lastObserved)
            lastObserved = end;
    }
    void set(RecorderTimeline t)
    {
        std::lock_guard lock(mutex);
        timeline = t;
    }
};

/// An audio-only MP4 standing in for the recorder's MP4 writer.
struct PrimaryFile : AudioPacketOutput {
    explicit PrimaryFile(const QString &path) : writer(path, "mp4") {}
    void writeAudioPacket(const AVPacket *packet) override { writer.write(packet); }
    AudioFileWriter writer;
};

/// One recording's audio through the steps of the recorder's start and stop.
struct AudioRecording {
    FakeVideoSide video;
    std::unique_ptr<PrimaryFile> primary;
    std::unique_ptr<RecorderAudio> audio;

    AudioRecording(std::unique_ptr<MicrophoneSource> mic, bool share = true)
    {
        audio = std::make_unique<RecorderAudio>(
            std::move(mic), [this] { return video.snapshot(); }, [this](MediaTime end) { video.observe(end); },
            share);
    }

    /// Start steps 3, 4, 12, 14, 15, 17.
    void start(const QString &mp4, bool sidecar)
    {
        const bool authorised = audio->microphoneAuthorised();
        if (authorised)
            audio->configureMicrophone();
        primary = std::make_unique<PrimaryFile>(mp4);
        audio->primaryAudioInput(
            authorised,
            [this](const AVCodecContext *c) {
                primary->writer.addStream(c);
                return true;
            },
            *primary);
        if (audio->hasAudioTrack()) // an audio-only stand-in has nothing to write otherwise
            primary->writer.start();
        audio->setUpSidecar(sidecar, mp4);
        audio->startMicrophone();
    }

    /// Stop steps 3, 4, 7; returns the sidecar path.
    std::optional<QString> stop()
    {
        audio->stopMicrophoneAndFinishTrack();
        if (primary->writer.isStarted())
            primary->writer.finish();
        return audio->finishSidecar();
    }
};

} // namespace orvanta::test
