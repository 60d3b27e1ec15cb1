// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/samplebuffer.h"

#include <QString>

#include <optional>

namespace orvanta::host {

/// One file's audio input as the microphone callback sees it: the MP4's AAC track or the
/// sidecar's. Called on the audio thread only.
class AudioTrackInput {
public:
    virtual ~AudioTrackInput() = default;
    /// False when the input cannot take a buffer now (finished, or its file is gone).
    virtual bool isReadyForMoreMediaData() const = 0;
    /// Appends a buffer already retimed to the file's timeline; false when it failed.
    virtual bool append(const SampleBuffer &buffer) = 0;
    /// No more buffers will come; what the encoder still holds is written out.
    virtual void markAsFinished() = 0;
};

/// Status of an audio file writer, with the numbers the stop reply's reasons use.
enum class WriterStatus { Unknown = 0, Writing = 1, Completed = 2, Failed = 3, Cancelled = 4 };

/// The sidecar file as the callback and the stop step see it.
class SidecarOutput {
public:
    virtual ~SidecarOutput() = default;
    virtual WriterStatus status() const = 0;
    /// The writer's own error text, if it has one.
    virtual std::optional<QString> errorDescription() const = 0;
    /// The file's timeline starts at this adjusted time.
    virtual void startSession(MediaTime at) = 0;
    virtual AudioTrackInput &input() = 0;
    /// Closes the file (Completed) or fails (Failed, with an error description).
    virtual void finishWriting() = 0;
    virtual QString path() const = 0;
};

} // namespace orvanta::host
