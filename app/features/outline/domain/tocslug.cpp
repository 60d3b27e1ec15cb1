// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/outline/domain/tocslug.h"

#include <QRegularExpression>

namespace orvanta::app::outline {

// Lower-cases first, because the filter keeps only a-z among letters, then joins the remaining
// words with hyphens: "C++ & Qt!" becomes "c  qt", then "c-qt".
QString slugify(const QString &text)
{
    static const QRegularExpression disallowed(QStringLiteral("[^a-z0-9\\s-]"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    static const QRegularExpression hyphens(QStringLiteral("-+"));
    static const QRegularExpression edge(QStringLiteral("^-|-$"));
    QString s = text.toLower();
    s.remove(disallowed);
    s.replace(spaces, QStringLiteral("-"));
    s.replace(hyphens, QStringLiteral("-"));
    // Hyphen runs are single by now, so removing one per end is enough.
    s.remove(edge);
    return s;
}

} // namespace orvanta::app::outline
