// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/audiofilewriter.h"
#include "audio/audiotrackinput.h"
#include "audio/encodedaudioinput.h"

#include <memory>
#include <optional>

namespace orvanta::host {

/// The audio sidecar: an M4A file beside the MP4 holding the microphone a second time.
/// Created writing (status Writing) or not at all; its timeline starts at startSession.
class M4aSidecar : public SidecarOutput, public AudioPacketOutput {
public:
    /// The sidecar path of a recording: its path without the last extension, plus ".m4a".
    static QString pathFor(const QString &mp4Path);

    /// Creates the file (never over an existing one), adds the AAC input and starts
    /// writing. Throws AudioError with the description of what failed.
    M4aSidecar(const QString &path, std::shared_ptr<SharedAacStream> stream,
               std::shared_ptr<FileOperations> fileOperations = FileOperations::system());
    ~M4aSidecar() override;

    WriterStatus status() const override { return m_status; }
    std::optional<QString> errorDescription() const override;
    void startSession(MediaTime at) override { m_input->setOrigin(at); }
    AudioTrackInput &input() override { return *m_input; }
    void finishWriting() override;
    QString path() const override { return m_file.path(); }

    /// Whether the sidecar still shares the MP4's encoder.
    bool sharesEncoder() const { return !m_input->usesOwnEncoder(); }

    void writeAudioPacket(const AVPacket *packet) override;

private:

    AudioFileWriter m_file;
    std::unique_ptr<EncodedAudioInput> m_input;
    WriterStatus m_status = WriterStatus::Unknown;
    std::optional<QString> m_error;
};

} // namespace orvanta::host
