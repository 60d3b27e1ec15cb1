// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <spdlog/details/file_helper.h>
#include <spdlog/sinks/base_sink.h>

#include <cstddef>
#include <mutex>

namespace orvanta::app {

/// Shifts folder/orvanta.log to orvanta.log.1 (and .1-.4 one up, dropping .5), without
/// looking at its size and without logging. Returns false when a rename failed.
bool shiftLogFiles(const QString &folder);

/// The log file sink: appends to folder/orvanta.log and rotates it (shiftLogFiles) as soon
/// as a record brings it to the rotation size, so the file stays bounded during a run and
/// not only at start. The size is tracked from the bytes written, not asked of the disk.
class RotatingLogFileSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    /// Opens (creates or appends to) folder/orvanta.log; throws spdlog::spdlog_ex when the
    /// file cannot be opened.
    RotatingLogFileSink(QString folder, qint64 rotationBytes);

    /// Bytes in the current file as far as this sink knows.
    qint64 currentSize();

protected:
    void sink_it_(const spdlog::details::log_msg &msg) override;
    void flush_() override;

private:
    void rotate();
    bool reopen();

    QString m_folder;
    qint64 m_rotationBytes;
    qint64 m_size = 0;
    // After a failed rotation the next attempt waits for another full step of growth,
    // so a folder that refuses renames does not cost a rename per record.
    qint64 m_nextRotation;
    bool m_open = false;
    quint32 m_missed = 0;
    spdlog::details::file_helper m_file;
};

} // namespace orvanta::app
