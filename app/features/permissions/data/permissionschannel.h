// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/permissions/domain/permissiongrant.h"

#include <orvanta/channel/contracts/permissions.h>

#include <QCoro/QCoroTask>

#include <memory>

namespace orvanta::app {

class AppScope;

/// permissionsChannelProvider: the first-run flow's client of "orvanta/permissions". A
/// failed request is PermissionError.denied; a failure to open a pane is only logged.
class PermissionsChannel {
public:
    explicit PermissionsChannel(channel::Endpoint &host);
    static std::unique_ptr<PermissionsChannel> create(AppScope &scope);
    virtual ~PermissionsChannel() = default;

    virtual QCoro::Task<PermissionGrant> requestScreenRecording();
    virtual QCoro::Task<PermissionGrant> requestMicrophone();
    virtual QCoro::Task<PermissionGrant> requestSpeechRecognition();
    /// Opens the desktop's settings at the pane; host errors are logged and ignored.
    virtual QCoro::Task<> openSettingsPane(QString pane);

private:
    /// The grant a status reply names; a failed request is PermissionError.denied.
    static PermissionGrant grant(const channel::contracts::CallResult<channel::contracts::permissions::StatusReply> &r,
        const QString &method, const QString &permission);

    channel::contracts::Client<channel::contracts::permissions::Contract> m_channel;
};

} // namespace orvanta::app
