// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/permissions/data/permissionsbridge.h"

#include "core/errors/errors.h"
#include "core/state/appscope.h"
#include "features/permissions/data/unexpectedpermissionsreply.h"
#include "core/state/hostendpoint.h"

#include <orvanta/channel/channelnames.h>
#include <orvanta/channel/platformexception.h>

namespace orvanta::app {

using channel::MethodResult;
using channel::PlatformException;
using channel::Value;
using channel::ValueMap;

namespace {

const QString k_queryAll = QStringLiteral("queryAll");
const QString k_openSettingsPane = QStringLiteral("openSettingsPane");

/// The host's message, or its code when the message is empty.
QString reasonOf(const PlatformException &e)
{
    return e.message().isEmpty() ? e.code() : e.message();
}

/// An absent key is false; any other type than a boolean is a malformed reply.
bool flag(const Value &reply, const char *key)
{
    const Value &v = reply[QLatin1String(key)];
    if (v.isNull())
        return false;
    const auto b = v.toBool();
    if (!b)
        throw UnexpectedPermissionsReply(std::string("queryAll: ") + key + " is not a boolean");
    return *b;
}

} // namespace

PermissionsBridge::PermissionsBridge(channel::Endpoint &host)
    : m_channel(host, channel::names::permissions)
{
}

std::unique_ptr<PermissionsBridge> PermissionsBridge::create(AppScope &scope)
{
    return std::make_unique<PermissionsBridge>(scope.get<HostEndpoint>().channels());
}

QCoro::Task<PermissionsSnapshot> PermissionsBridge::queryAll()
{
    const MethodResult r = co_await m_channel.invoke(k_queryAll);
    Value reply;
    try {
        reply = PlatformException::check(r, m_channel, k_queryAll);
    } catch (const PlatformException &e) {
        throw PlatformChannelError::permissionsQueryFailed(reasonOf(e));
    }
    if (reply.isNull())
        throw PlatformChannelError::permissionsQueryFailed(QStringLiteral("Native returned null"));
    if (!reply.asMap())
        throw UnexpectedPermissionsReply("queryAll: reply is not a map");
    co_return PermissionsSnapshot({ .screenRecording = flag(reply, "screenRecording"),
        .microphone = flag(reply, "microphone"),
        .speechRecognition = flag(reply, "speechRecognition") });
}

QCoro::Task<> PermissionsBridge::openSystemSettings(PermissionKind kind)
{
    const Value args = ValueMap { { QStringLiteral("pane"), Value(settingsPaneName(kind)) } };
    const MethodResult r = co_await m_channel.invoke(k_openSettingsPane, args);
    try {
        PlatformException::check(r, m_channel, k_openSettingsPane);
    } catch (const PlatformException &e) {
        throw PlatformChannelError::openSystemSettingsFailed(reasonOf(e));
    }
}

} // namespace orvanta::app
