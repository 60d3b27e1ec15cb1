// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orvanta/channel/contracts/contract.h"
#include "orvanta/channel/methodchannel.h"

#include <exception>

namespace orvanta::channel {

/// A method call that did not succeed, as the caller's side throws it: the host's coded
/// error, or "notImplemented" when nothing on the other side answers the method.
class PlatformException : public std::exception {
public:
    PlatformException(QString code, QString message)
        : m_code(std::move(code))
        , m_message(std::move(message))
        , m_what((m_code + QStringLiteral(": ") + m_message).toUtf8())
    {
    }

    /// Throws unless the result is a success; returns its value otherwise.
    static Value check(const MethodResult &result, const MethodChannel &channel, const QString &method)
    {
        switch (result.kind) {
        case MethodResult::Kind::Success:
            return result.value;
        case MethodResult::Kind::Error:
            throw PlatformException(result.error.code, result.error.message);
        case MethodResult::Kind::NotImplemented:
            break;
        }
        throw notImplemented(channel.name(), method);
    }

    /// Throws for the host's coded error or a method nothing answers; a success or a
    /// malformed reply (the caller's own error to map) returns.
    template <typename T>
    static void throwIfFailed(const contracts::CallResult<T> &result, const QString &channel, const QString &method)
    {
        using Kind = typename contracts::CallResult<T>::Kind;
        if (result.kind == Kind::Error)
            throw PlatformException(result.error.code, result.error.message);
        if (result.kind == Kind::NotImplemented)
            throw notImplemented(channel, method);
    }

    static PlatformException notImplemented(const QString &channel, const QString &method)
    {
        return PlatformException(QStringLiteral("notImplemented"),
            QStringLiteral("No implementation found for method %1 on channel %2").arg(method, channel));
    }

    const QString &code() const { return m_code; }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_code;
    QString m_message;
    QByteArray m_what;
};

} // namespace orvanta::channel
