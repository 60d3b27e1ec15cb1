// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/permissions/domain/permissionkind.h"
#include "features/permissions/domain/permissionssnapshot.h"

#include <orvanta/channel/contracts/permissions.h>

#include <QCoro/QCoroTask>

#include <memory>

namespace orvanta::app {

class AppScope;

/// permissionsBridgeProvider: the settings screen's client of "orvanta/permissions". Host
/// errors become PlatformChannelErrors; replies of the wrong shape pass on as
/// UnexpectedPermissionsReply.
class PermissionsBridge {
public:
    explicit PermissionsBridge(channel::Endpoint &host);
    static std::unique_ptr<PermissionsBridge> create(AppScope &scope);
    virtual ~PermissionsBridge() = default;

    /// The three states at the moment of the call.
    virtual QCoro::Task<PermissionsSnapshot> queryAll();
    /// Opens the desktop's settings at the permission's pane.
    virtual QCoro::Task<> openSystemSettings(PermissionKind kind);

private:
    channel::contracts::Client<channel::contracts::permissions::Contract> m_channel;
};

} // namespace orvanta::app
