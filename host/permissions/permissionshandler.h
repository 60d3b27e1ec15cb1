// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "permissions/microphoneprobe.h"
#include "permissions/settingspaneopener.h"
#include "speech/speechmodel.h"

#include <orvanta/channel/methodchannel.h>

#include <QObject>
#include <QPointer>
#include <QWindow>

namespace orvanta::host {

/// Answers "orvanta/permissions" with the Linux meaning of each permission: screen
/// recording is always allowed (only our own window is captured), the microphone when the
/// default input opens, speech recognition when the on-device model is installed.
class PermissionsHandler {
public:
    struct Options {
        MicrophoneProbe microphone = MicrophoneProbe();
        SpeechModelCatalog speechModels = SpeechModelCatalog();
        /// The captions' language, whose model decides speech recognition.
        QString speechLocale = QStringLiteral("en-US");
        SettingsPaneOpener settings = SettingsPaneOpener();
    };

    PermissionsHandler(channel::Endpoint &endpoint, QPointer<QWindow> window);
    PermissionsHandler(channel::Endpoint &endpoint, QPointer<QWindow> window, Options options);
    ~PermissionsHandler();
    PermissionsHandler(const PermissionsHandler &) = delete;
    PermissionsHandler &operator=(const PermissionsHandler &) = delete;

private:
    void handle(const channel::MethodCall &call, const channel::MethodResultSink &result);
    void openSettingsPane(const channel::Value &arguments, const channel::MethodResultSink &result) const;
    bool speechModelInstalled() const;

    channel::MethodChannel m_channel;
    QPointer<QWindow> m_window;
    Options m_options;
    /// Late microphone answers go nowhere once the handler is gone.
    QObject m_context;
};

} // namespace orvanta::host
