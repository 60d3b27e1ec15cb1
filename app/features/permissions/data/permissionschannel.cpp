// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/permissions/data/permissionschannel.h"

#include "core/errors/errors.h"
#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"
#include "core/state/appscope.h"
#include "core/state/hostendpoint.h"

#include <orvanta/channel/channelnames.h>
#include <orvanta/channel/platformexception.h>

namespace orvanta::app {

using channel::MethodResult;
using channel::PlatformException;
using channel::Value;
using channel::ValueMap;

namespace {

const TaggedLogger &log()
{
    static const TaggedLogger logger(QStringLiteral("PermissionsChannel"), lcPermissions());
    return logger;
}

const QString k_openSettingsPane = QStringLiteral("openSettingsPane");

/// A reply's status word: none when the reply is nothing or has none; throws when the
/// reply or the word is of another type.
std::optional<QString> statusOf(const Value &reply)
{
    if (reply.isNull())
        return std::nullopt;
    if (!reply.asMap())
        throw std::runtime_error("reply is not a map");
    const Value &status = reply[QStringLiteral("status")];
    if (status.isNull())
        return std::nullopt;
    const auto word = status.toText();
    if (!word)
        throw std::runtime_error("status is not text");
    return word;
}

} // namespace

PermissionsChannel::PermissionsChannel(channel::Endpoint &host)
    : m_channel(host, channel::names::permissions)
{
}

std::unique_ptr<PermissionsChannel> PermissionsChannel::create(AppScope &scope)
{
    return std::make_unique<PermissionsChannel>(scope.get<HostEndpoint>().channels());
}

QCoro::Task<PermissionGrant> PermissionsChannel::requestScreenRecording()
{
    return request(QStringLiteral("requestScreenRecording"), QStringLiteral("screenRecording"));
}

QCoro::Task<PermissionGrant> PermissionsChannel::requestMicrophone()
{
    return request(QStringLiteral("requestMicrophone"), QStringLiteral("microphone"));
}

QCoro::Task<PermissionGrant> PermissionsChannel::requestSpeechRecognition()
{
    return request(QStringLiteral("requestSpeechRecognition"), QStringLiteral("speechRecognition"));
}

QCoro::Task<PermissionGrant> PermissionsChannel::request(QString method, QString permission)
{
    const MethodResult r = co_await m_channel.invoke(method);
    std::optional<QString> status;
    try {
        status = statusOf(PlatformException::check(r, m_channel, method));
    } catch (const PlatformException &e) {
        log().log(
            LogLevel::error, method + QStringLiteral(" failed: ") + e.code() + QStringLiteral(" — ") + e.message());
        throw PermissionError::denied(permission);
    } catch (...) {
        log().log(LogLevel::error, method + QStringLiteral(" unexpected error"));
        throw PermissionError::denied(permission);
    }
    co_return grantFromStatus(status);
}

QCoro::Task<> PermissionsChannel::openSettingsPane(QString pane)
{
    const Value args = ValueMap { { QStringLiteral("pane"), Value(pane) } };
    const MethodResult r = co_await m_channel.invoke(k_openSettingsPane, args);
    try {
        PlatformException::check(r, m_channel, k_openSettingsPane);
    } catch (const PlatformException &e) {
        log().log(LogLevel::error,
            QStringLiteral("openSettingsPane(") + pane + QStringLiteral(") failed: ") + e.code() + QStringLiteral(" — ")
                + e.message());
    }
}

} // namespace orvanta::app
