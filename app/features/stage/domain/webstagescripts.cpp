// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/stage/domain/webstagescripts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace orvanta::app::stage {

// Builds the JavaScript run in a shown page and reads the JSON one of the scripts returns. The
// array from kPositionScript goes through parseHeadingPositions into a map from id to offset,
// which jumpScript consults for headings that have no id of their own. Offsets written into a
// script pass through formatOffset first.
const QString kHeadingScript
    = QStringLiteral("JSON.stringify(\n"
                     "  Array.from(document.querySelectorAll('h1, h2, h3, h4')).map(function (h) {\n"
                     "    return {\n"
                     "      level: parseInt(h.tagName.substring(1), 10),\n"
                     "      text: (h.textContent || '').trim(),\n"
                     "      id: h.id || null,\n"
                     "    };\n"
                     "  })\n"
                     ")\n");

// The index counts every h1-h4, with or without an id: a heading "intro" followed by one without
// an id gives "intro" and "idx-1". The rectangle's top is relative to the viewport, so scrollY is
// added: -200 at a scroll of 700 is 500 in the document.
const QString kPositionScript
    = QStringLiteral("        JSON.stringify(\n"
                     "          Array.from(document.querySelectorAll('h1, h2, h3, h4')).map(function (h, idx) {\n"
                     "            return {\n"
                     "              id: h.id || ('idx-' + idx),\n"
                     "              top: (h.getBoundingClientRect().top + (window.scrollY || 0)),\n"
                     "            };\n"
                     "          })\n"
                     "        )\n"
                     "      ");

QString formatOffset(double offset)
{
    // The shortest digits that read back as the same double: 120 gives "120" and gains ".0" below,
    // 312.5 stays as it is. "1e+20" is left alone, since "1e+20.0" is not a number.
    QString s = QString::number(offset, 'g', QLocale::FloatingPointShortest);
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')) && !s.contains(QLatin1String("inf"))
        && !s.contains(QLatin1String("nan")))
        s += QLatin1String(".0");
    return s;
}

QMap<QString, double> parseHeadingPositions(const QString &json)
{
    QMap<QString, double> out;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isArray())
        return out;
    for (const QJsonValue &v : doc.array()) {
        // An element that is not an object becomes an empty one and fails the type checks below.
        const QJsonObject o = v.toObject();
        const QJsonValue id = o.value(QLatin1String("id"));
        const QJsonValue top = o.value(QLatin1String("top"));
        // When two headings share an id, the later one's offset replaces the earlier.
        if (id.isString() && top.isDouble())
            out.insert(id.toString(), top.toDouble());
    }
    return out;
}

QString jumpScript(const outline::TocEntry &entry, const QMap<QString, double> &offsets)
{
    if (!entry.id || entry.id->startsWith(QLatin1String("idx-"))) {
        // An id missing from the map falls back to 0.0, the top of the page.
        const double offset = offsets.value(entry.id.value_or(QString()), 0.0);
        return QStringLiteral("window.scrollTo({top: %1, behavior: 'smooth'});").arg(formatOffset(offset));
    }
    QString escaped = *entry.id;
    escaped.replace(QLatin1String("'"), QLatin1String("\\'"));
    // The null test makes the jump do nothing when the page has no element with that id.
    return QStringLiteral("var el = document.getElementById('%1');if (el) el.scrollIntoView({behavior: 'smooth', "
                          "block: 'start'});")
        .arg(escaped);
}

QString restoreScript(double offset)
{
    // Jumps at once, without the smooth scrolling that jumpScript asks for.
    return QStringLiteral("window.scrollTo(0, %1);").arg(formatOffset(offset));
}

QString reloadFailureDescription(const QString &description, const QString &errorTypeName)
{
    if (!description.isEmpty())
        return description;
    return QStringLiteral("Network error (%1)").arg(errorTypeName);
}

} // namespace orvanta::app::stage
