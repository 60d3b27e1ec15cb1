// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <orvanta/channel/methodchannel.h>

#include <QStringList>

#include <memory>
#include <optional>

namespace orvanta::host {

class SpeechRecognizer;

/// Answers "start", "stop" and "setDocuments" on the speech method channel; holds the recogniser.
class SpeechMethodHandler {
public:
    static constexpr const char *kDefaultLocale = "en-US";

    SpeechMethodHandler(channel::Endpoint &endpoint, std::shared_ptr<SpeechRecognizer> recognizer);
    ~SpeechMethodHandler();
    SpeechMethodHandler(const SpeechMethodHandler &) = delete;
    SpeechMethodHandler &operator=(const SpeechMethodHandler &) = delete;

    /// The locale a "start" call asks for: its "locale" text, else "en-US".
    static QString localeOf(const channel::Value &arguments);
    /// The texts of a "setDocuments" call (blank ones left out), none when "texts" is not
    /// a list.
    static std::optional<QStringList> documentTextsOf(const channel::Value &arguments);

private:
    channel::MethodChannel m_channel;
};

} // namespace orvanta::host
