// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/format/formatbridge.h"

#include "core/format/formatters.h"
#include "core/format/initials.h"

namespace orvanta::app {

namespace {

// Adapts the formatting functions to QML values and holds the display rules for identity marks.
// Values that may be null or undefined pass through optionalText first, so the code behind it sees
// an ordinary optional; the methods are static and share no state.
std::optional<QString> optionalText(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toString();
}

} // namespace

QString FormatBridge::initials(const QVariant &displayName)
{
    return Initials::fromDisplayName(optionalText(displayName));
}

QString FormatBridge::relative(const QDateTime &t)
{
    return formatRelative(t);
}

QString FormatBridge::bytes(qint64 n)
{
    return formatBytes(n);
}

bool FormatBridge::showsIdentity(const QVariant &displayName)
{
    const auto name = optionalText(displayName);
    // A name of only spaces counts as absent.
    return name && !name->trimmed().isEmpty();
}

bool FormatBridge::showsTitle(const QVariant &title)
{
    return showsIdentity(title);
}

QString FormatBridge::monogram(const QString &workspaceName)
{
    const QString first = Initials::firstGrapheme(workspaceName);
    // Upper-casing can lengthen the text: "ß" becomes "SS".
    return first.isEmpty() ? QStringLiteral("?") : first.toUpper();
}

QString FormatBridge::badgeMode(bool hasWorkspace, const QString &sidebarState)
{
    if (!hasWorkspace || sidebarState == QLatin1String("hidden"))
        return QStringLiteral("nothing");
    if (sidebarState == QLatin1String("semiOpen"))
        return QStringLiteral("badge");
    // Any state not matched above, including an unknown one, ends here.
    return QStringLiteral("badgeAndName");
}

QUrl FormatBridge::fileUrl(const QString &path)
{
    // fromLocalFile keeps characters such as '#' within the path.
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

} // namespace orvanta::app
