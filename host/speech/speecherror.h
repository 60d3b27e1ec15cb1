// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>

namespace orvanta::host {

/// Why speech recognition cannot start; the channel passes description() on.
class SpeechError : public std::exception {
public:
    enum class Case { RecognizerUnavailable, AudioInputFailed };

    static SpeechError recognizerUnavailable()
    {
        return SpeechError(
            Case::RecognizerUnavailable, QStringLiteral("Speech recognizer unavailable for this language"));
    }
    /// The microphone could not start; the text is the system's description.
    static SpeechError audioInputFailed(QString systemDescription)
    {
        return SpeechError(Case::AudioInputFailed, std::move(systemDescription));
    }

    Case kind() const { return m_case; }
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    SpeechError(Case c, QString description)
        : m_case(c)
        , m_description(std::move(description))
        , m_utf8(m_description.toUtf8())
    {
    }
    Case m_case;
    QString m_description;
    QByteArray m_utf8;
};

} // namespace orvanta::host
