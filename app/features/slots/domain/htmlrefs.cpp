// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/slots/domain/htmlrefs.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace orvanta::app {

namespace {

// The prefix list is matched case-sensitively, while the pattern below rejects a scheme in any
// letter case. A "//" prefix is refused because such a reference takes the page's scheme and names
// a host. A colon after a slash does not count as a scheme, so "img/a:b.png" stays local.
bool isLocalRef(const QString &value)
{
    if (value.isEmpty())
        return false;
    static const char *const notLocal[] = { "#", "data:", "javascript:", "mailto:", "tel:", "about:", "blob:", "//" };
    for (const char *prefix : notLocal)
        if (value.startsWith(QLatin1String(prefix)))
            return false;
    static const QRegularExpression scheme(QStringLiteral("^[a-zA-Z][a-zA-Z0-9+\\-.]*:"));
    return !scheme.match(value).hasMatch();
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).path();
}

// "/a//b" gives "/", "a", "b". The root is kept as its own component, so an absolute and a
// relative path never share a first component.
QStringList componentsOf(const QString &path)
{
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (path.startsWith(QLatin1Char('/')))
        parts.prepend(QStringLiteral("/"));
    return parts;
}

} // namespace

QStringList htmlLocalRefs(const QString &html)
{
    QStringList out;
    if (html.isEmpty())
        return out;
    // Each pattern must keep the reference in its first capture group, because the loop reads only
    // captured(1).
    static const QRegularExpression patterns[] = {
        QRegularExpression(
            QStringLiteral(R"((?:src|href)\s*=\s*["']([^"']+)["'])"), QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral(R"(url\s*\(\s*['"]?([^)'"\s]+))"), QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral(R"(@import\s+["']([^"']+)["'])"), QRegularExpression::CaseInsensitiveOption),
    };
    for (const QRegularExpression &re : patterns) {
        auto it = re.globalMatch(html);
        while (it.hasNext()) {
            const QString value = it.next().captured(1).trimmed();
            if (isLocalRef(value))
                out.append(value);
        }
    }
    return out;
}

bool htmlHasLocalRefs(const QString &html)
{
    return !htmlLocalRefs(html).isEmpty();
}

std::optional<QString> commonAncestor(const QStringList &paths)
{
    if (paths.isEmpty())
        return std::nullopt;
    if (paths.size() == 1)
        return paths.first();
    QList<QStringList> split;
    // Starts at the largest value so that the first path sets the real limit.
    qsizetype shortest = std::numeric_limits<qsizetype>::max();
    for (const QString &p : paths) {
        split.append(componentsOf(p));
        shortest = std::min(shortest, split.last().size());
    }
    qsizetype shared = 0;
    // Stopping at the shortest path keeps s[shared] in range for each list.
    for (; shared < shortest; ++shared) {
        const QString &c = split.first()[shared];
        if (!std::all_of(split.begin(), split.end(), [&](const QStringList &s) { return s[shared] == c; }))
            break;
    }
    if (shared < 1)
        return std::nullopt;
    const QStringList head = split.first().mid(0, shared);
    // The root component already is a slash, so it is put back by hand; joining it with the rest
    // would give "//site". When only the root is shared, the result is "/".
    if (head.first() == QLatin1String("/"))
        return QStringLiteral("/") + head.mid(1).join(QLatin1Char('/'));
    return head.join(QLatin1Char('/'));
}

QString inferHtmlBookmarkDir(const QString &html, const QString &htmlPath, const RegularFileTest &isRegularFile)
{
    const QString d = folderOf(htmlPath);
    const QStringList refs = htmlLocalRefs(html);
    if (refs.isEmpty())
        return d;
    // The page's own folder goes in first, so the ancestor also covers the page and the list is
    // never empty.
    QStringList folders { d };
    for (const QString &r : refs) {
        // Cleaning folds ".." before folders are compared. With the page in "/site/pages",
        // "../css/a.css" becomes "/site/css/a.css"; if that file exists, the folders "/site/pages"
        // and "/site/css" give "/site".
        const QString p = QDir::cleanPath(QDir::isAbsolutePath(r) ? r : d + QLatin1Char('/') + r);
        if (isRegularFile(p) && !folders.contains(folderOf(p)))
            folders.append(folderOf(p));
    }
    // A relative page path and an absolute reference share no component, and then the page's
    // folder is used.
    const QString ancestor = commonAncestor(folders).value_or(d);
    if (ancestor == QLatin1String("/") && htmlPath.startsWith(QLatin1Char('/')))
        return d;
    return ancestor;
}

std::optional<QString> localSourcePath(const Slot &slot)
{
    if (slot.type() == SlotType::url)
        return std::nullopt;
    const QString &source = slot.source();
    if (source.startsWith(QLatin1String("http://")) || source.startsWith(QLatin1String("https://")))
        return std::nullopt;
    if (source.startsWith(QLatin1String("file://"))) {
        const QUrl url(source);
        if (!url.isValid() || !url.isLocalFile() || url.toLocalFile().isEmpty())
            return std::nullopt;
        return url.toLocalFile();
    }
    if (source.isEmpty())
        return std::nullopt;
    return source;
}

} // namespace orvanta::app
