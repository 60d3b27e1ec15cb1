// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/logging/rotatingfilesink.h"

#include <QFile>

namespace orvanta::app {

namespace {

QString currentLog(const QString &folder)
{
    return folder + QStringLiteral("/orvanta.log");
}

} // namespace

bool shiftLogFiles(const QString &folder)
{
    const QString current = currentLog(folder);
    auto numbered = [&](int n) { return current + QLatin1Char('.') + QString::number(n); };
    bool ok = true;
    QFile::remove(numbered(5));
    for (int n = 4; n >= 1; --n) {
        if (QFile::exists(numbered(n)) && !QFile::rename(numbered(n), numbered(n + 1)))
            ok = false;
    }
    if (!QFile::rename(current, numbered(1)))
        ok = false;
    return ok;
}

RotatingLogFileSink::RotatingLogFileSink(QString folder, qint64 rotationBytes)
    : m_folder(std::move(folder))
    , m_rotationBytes(rotationBytes)
    , m_nextRotation(rotationBytes)
{
    m_file.open(currentLog(m_folder).toStdString(), false);
    m_open = true;
    m_size = qint64(m_file.size());
    if (m_size >= m_nextRotation)
        rotate();
}

bool RotatingLogFileSink::reopen()
{
    try {
        m_file.open(currentLog(m_folder).toStdString(), false);
    } catch (const spdlog::spdlog_ex &) {
        return false;
    }
    m_open = true;
    m_size = qint64(m_file.size());
    return true;
}

qint64 RotatingLogFileSink::currentSize()
{
    std::lock_guard lock(mutex_);
    return m_size;
}

void RotatingLogFileSink::sink_it_(const spdlog::details::log_msg &msg)
{
    if (!m_open) {
        // Opening retries for a while, so a lost file is sought again only now and then;
        // the records in between still reach the console.
        if (m_missed++ % 256 != 0 || !reopen())
            return;
        m_missed = 0;
    }
    spdlog::memory_buf_t formatted;
    formatter_->format(msg, formatted);
    m_file.write(formatted);
    m_size += qint64(formatted.size());
    if (m_size >= m_nextRotation)
        rotate();
}

void RotatingLogFileSink::flush_()
{
    if (m_open)
        m_file.flush();
}

void RotatingLogFileSink::rotate()
{
    // Called with the sink's lock held: nothing here may log.
    m_file.flush();
    m_file.close();
    m_open = false;
    const bool shifted = shiftLogFiles(m_folder);
    // When a new file cannot be made, later records try again.
    if (!reopen())
        return;
    m_nextRotation = shifted ? m_rotationBytes : m_size + m_rotationBytes;
}

} // namespace orvanta::app
