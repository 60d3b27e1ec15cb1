// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/permissions/data/permissionschannel.h"

#include "core/errors/errors.h"
#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"
#include "core/state/appscope.h"
#include "core/state/hostendpoint.h"

#include <orvanta/channel/platformexception.h>

namespace orvanta::app {

namespace perm = channel::contracts::permissions;
using channel::PlatformException;
using channel::contracts::CallResult;

namespace {

// Asks the host for each of the three permissions and turns its answers into PermissionGrant
// values. The request methods differ only in the contract call and the names they pass on; each
// awaits its reply and hands it to grant, which returns a value or logs and throws. Opening a
// settings pane uses the same channel and logger, but a host error ends there in the log.
const TaggedLogger &log()
{
    static const TaggedLogger logger(QStringLiteral("PermissionsChannel"), lcPermissions());
    return logger;
}

} // namespace

PermissionsChannel::PermissionsChannel(channel::Endpoint &host)
    : m_channel(host)
{
}

std::unique_ptr<PermissionsChannel> PermissionsChannel::create(AppScope &scope)
{
    return std::make_unique<PermissionsChannel>(scope.get<HostEndpoint>().channels());
}

QCoro::Task<PermissionGrant> PermissionsChannel::requestScreenRecording()
{
    const auto r = co_await m_channel.call<perm::RequestScreenRecording>();
    co_return grant(r, perm::requestScreenRecording, perm::screenRecording);
}

QCoro::Task<PermissionGrant> PermissionsChannel::requestMicrophone()
{
    const auto r = co_await m_channel.call<perm::RequestMicrophone>();
    co_return grant(r, perm::requestMicrophone, perm::microphone);
}

QCoro::Task<PermissionGrant> PermissionsChannel::requestSpeechRecognition()
{
    const auto r = co_await m_channel.call<perm::RequestSpeechRecognition>();
    co_return grant(r, perm::requestSpeechRecognition, perm::speechRecognition);
}

// A refusal is an ordinary reply and comes back as a value, whereas a failed call throws, so
// callers have to handle both. The method name serves the failure check and the log; the
// permission name goes into the error.
PermissionGrant PermissionsChannel::grant(
    const CallResult<perm::StatusReply> &r, const QString &method, const QString &permission)
{
    try {
        PlatformException::throwIfFailed(r, perm::channelName(), method);
    } catch (const PlatformException &e) {
        log().log(
            LogLevel::error, method + QStringLiteral(" failed: ") + e.code() + QStringLiteral(" — ") + e.message());
        throw PermissionError::denied(permission);
    }
    // Stops a reply that is not ok but raised no PlatformException, so the status below is read
    // only from a good one.
    if (!r.ok()) {
        log().log(LogLevel::error, method + QStringLiteral(" unexpected error"));
        throw PermissionError::denied(permission);
    }
    return grantFromStatus(r.value->status);
}

// The pane is taken by value so that the coroutine owns it: the catch block still reads it after
// the suspension, when the caller's string may be gone.
QCoro::Task<> PermissionsChannel::openSettingsPane(QString pane)
{
    const perm::PaneRequest request { pane };
    const auto r = co_await m_channel.call<perm::OpenSettingsPane>(request);
    try {
        PlatformException::throwIfFailed(r, perm::channelName(), perm::openSettingsPane);
    } catch (const PlatformException &e) {
        log().log(LogLevel::error,
            QStringLiteral("openSettingsPane(") + pane + QStringLiteral(") failed: ") + e.code() + QStringLiteral(" — ")
                + e.message());
    }
}

} // namespace orvanta::app
