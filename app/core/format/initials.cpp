// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/format/initials.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace orvanta::app {

// Picks initials by grapheme, so a letter with combining accents stays whole. fromDisplayName
// splits the name into words and uses firstGrapheme on the outer ones.
QString Initials::firstGrapheme(const QString &text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return end <= 0 ? text : text.left(end);
}

QString Initials::fromDisplayName(const std::optional<QString> &name)
{
    const QString question = QStringLiteral("?");
    if (!name)
        return question;
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    const QStringList pieces = name->trimmed().split(whitespace, Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return question;
    // Without this case a single word would supply its first letter twice.
    if (pieces.size() == 1)
        return firstGrapheme(pieces.front()).toUpper();
    // Middle words are skipped: "anna van berg" gives "AB".
    return (firstGrapheme(pieces.front()) + firstGrapheme(pieces.back())).toUpper();
}

} // namespace orvanta::app
