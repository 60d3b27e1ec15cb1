// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/m4asidecar.h"

#include <QFileInfo>

namespace orvanta::host {

// Writes the microphone's AAC packets to an M4A file beside the MP4. The constructor opens the
// file and writes its header, input() feeds packets back through writeAudioPacket(), and
// finishWriting() closes it. File errors are turned into AudioError or into a status with a text.
QString M4aSidecar::pathFor(const QString &mp4Path)
{
    const QFileInfo info(mp4Path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // "clip.v2.mp4" gives "clip.v2.m4a"; a name whose only dot comes first, such as ".clip", is
    // kept whole.
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString dir = mp4Path.left(mp4Path.size() - name.size());
    return dir + stem + QStringLiteral(".m4a");
}

M4aSidecar::M4aSidecar(
    const QString &path, std::shared_ptr<SharedAacStream> stream, std::shared_ptr<FileOperations> fileOperations)
try : m_file(path, "ipod", std::move(fileOperations)) {
    try {
        m_file.addStream(stream->context());
    } catch (const MediaError &) {
        throw AudioError(QStringLiteral("cannot add input"), true);
    }
    // The stream is moved away here, so its context has to be read before this.
    m_input = std::make_unique<EncodedAudioInput>(std::move(stream), *this);
    try {
        m_file.start();
    } catch (const MediaError &error) {
        throw AudioError(QStringLiteral("startWriting failed: ") + error.text(), true);
    }
    m_status = WriterStatus::Writing;
} catch (const MediaError &error) {
    // The file could not be created (one exists already, the folder is not writable).
    throw AudioError(error.text());
}

M4aSidecar::~M4aSidecar() = default;

std::optional<QString> M4aSidecar::errorDescription() const
{
    return m_error;
}

void M4aSidecar::writeAudioPacket(const AVPacket *packet)
{
    try {
        m_file.write(packet);
    } catch (const MediaError &error) {
        // The writer stays open: what was written before can still be finished.
        m_error = error.text();
        // The input's append() catches this and returns false; m_error keeps the text for
        // errorDescription().
        throw AudioError(error.text());
    }
}

void M4aSidecar::finishWriting()
{
    // A second call changes nothing, as the status has left Writing.
    if (m_status != WriterStatus::Writing)
        return;
    try {
        m_file.finish();
        m_status = WriterStatus::Completed;
    } catch (const MediaError &error) {
        m_status = WriterStatus::Failed;
        m_error = error.text();
    }
}

} // namespace orvanta::host
