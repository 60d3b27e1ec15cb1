// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/permissions/data/permissionsbridge.h"

#include "core/errors/errors.h"
#include "core/state/appscope.h"
#include "features/permissions/data/unexpectedpermissionsreply.h"
#include "core/state/hostendpoint.h"

#include <orvanta/channel/platformexception.h>

namespace orvanta::app {

namespace perm = channel::contracts::permissions;
using channel::PlatformException;
using channel::contracts::CallResult;

namespace {

/// The host's message, or its code when the message is empty.
QString reasonOf(const PlatformException &e)
{
    return e.message().isEmpty() ? e.code() : e.message();
}

} // namespace

PermissionsBridge::PermissionsBridge(channel::Endpoint &host)
    : m_channel(host)
{
}

std::unique_ptr<PermissionsBridge> PermissionsBridge::create(AppScope &scope)
{
    return std::make_unique<PermissionsBridge>(scope.get<HostEndpoint>().channels());
}

// Failures are told apart in a fixed order: a failed call, then a malformed reply, then a
// well-formed null. The fields are read only once all three are ruled out, and each failure
// reaches the awaiting caller as an exception.
QCoro::Task<PermissionsSnapshot> PermissionsBridge::queryAll()
{
    const auto r = co_await m_channel.call<perm::QueryAll>();
    try {
        PlatformException::throwIfFailed(r, perm::channelName(), perm::queryAll);
    } catch (const PlatformException &e) {
        throw PlatformChannelError::permissionsQueryFailed(reasonOf(e));
    }
    // Has to come before r.value is dereferenced below.
    if (r.kind == CallResult<perm::QueryReply>::Kind::Malformed)
        throw UnexpectedPermissionsReply(r.error.message.toStdString());
    // The reply type is itself nullable: this dereference reaches the reply, and the next test
    // checks whether it holds a snapshot. The reference points into r, which lives in the
    // coroutine's frame until the return.
    const perm::QueryReply &snapshot = *r.value;
    if (!snapshot)
        throw PlatformChannelError::permissionsQueryFailed(QStringLiteral("Native returned null"));
    co_return PermissionsSnapshot({ .screenRecording = snapshot->screenRecording,
        .microphone = snapshot->microphone,
        .speechRecognition = snapshot->speechRecognition });
}

QCoro::Task<> PermissionsBridge::openSystemSettings(PermissionKind kind)
{
    // The pane name differs from the permission name for screen recording: "screenCapture" instead
    // of "screenRecording".
    const perm::PaneRequest request { settingsPaneName(kind) };
    const auto r = co_await m_channel.call<perm::OpenSettingsPane>(request);
    try {
        PlatformException::throwIfFailed(r, perm::channelName(), perm::openSettingsPane);
    } catch (const PlatformException &e) {
        throw PlatformChannelError::openSystemSettingsFailed(reasonOf(e));
    }
}

} // namespace orvanta::app
