// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>

namespace orvanta::host {

/// The recorder's failures; the channel passes description() on as the message.
class RecorderError : public std::exception {
public:
    // Selects the text of description() and lets callers branch without comparing strings. The
    // constructor is private, so a given kind is built through the static functions below, which
    // fill the payload only for the writer and sidecar kinds and leave it empty for the rest.
    enum class Kind {
        WriterStartFailed,
        SidecarWriterFailed,
        AlreadyRecording,
        NotRecording,
        WindowNotFound,
        InvalidState,
        NotEnoughDiskSpace,
    };

    static RecorderError writerStartFailed(QString text) { return {Kind::WriterStartFailed, std::move(text)}; }
    static RecorderError sidecarWriterFailed(QString text) { return {Kind::SidecarWriterFailed, std::move(text)}; }
    static RecorderError alreadyRecording() { return {Kind::AlreadyRecording, {}}; }
    static RecorderError notRecording() { return {Kind::NotRecording, {}}; }
    static RecorderError windowNotFound() { return {Kind::WindowNotFound, {}}; }
    static RecorderError invalidState() { return {Kind::InvalidState, {}}; }
    static RecorderError notEnoughDiskSpace() { return {Kind::NotEnoughDiskSpace, {}}; }

    Kind kind() const { return m_kind; }
    /// The text a case carries (writer and sidecar failures).
    const QString &payload() const { return m_payload; }
    // Builds the text anew from the kind: writerStartFailed("disk full") gives "Video writer
    // failed to start: disk full". The switch has no default, so a compiler that warns about
    // unhandled enumerators can point out a new kind without a text.
    QString description() const
    {
        switch (m_kind) {
        case Kind::WriterStartFailed: return QStringLiteral("Video writer failed to start: ") + m_payload;
        case Kind::SidecarWriterFailed: return QStringLiteral("Audio sidecar writer failed: ") + m_payload;
        case Kind::AlreadyRecording: return QStringLiteral("Already recording");
        case Kind::NotRecording: return QStringLiteral("Not currently recording");
        case Kind::WindowNotFound: return QStringLiteral("Target window not found");
        case Kind::InvalidState: return QStringLiteral("Recorder is in an invalid state");
        case Kind::NotEnoughDiskSpace: return QStringLiteral("Not enough disk space to start recording");
        }
        return {};
    }
    // Fixed text, because the returned pointer must stay valid after the call, which a string
    // built here would not; the detail is in description().
    const char *what() const noexcept override { return "RecorderError"; }

private:
    RecorderError(Kind kind, QString payload) : m_kind(kind), m_payload(std::move(payload)) {}
    Kind m_kind;
    QString m_payload;
};

} // namespace orvanta::host
