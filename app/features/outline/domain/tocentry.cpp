// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/outline/domain/tocentry.h"

#include "features/outline/domain/tocslug.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace orvanta::app::outline {

namespace {

// Turns Markdown source, HTML source or a page's JSON into outline entries, and picks the entry to
// highlight for a scroll offset. The Markdown functions share one scan, scanMarkdown, so they
// agree on which lines are headings, and all take their ids from slugify. HTML headings prefer
// their id attribute and fall back to the slug, while JSON entries may stay without an id.
// highlightedEntryIndex joins entries to offsets by id, so the offset map's keys have to be made
// the same way as the ids.
struct SourceHeading {
    int level;
    QString text;
    // 0-based; for a setext heading it is the line of the text, not of the underline.
    int line;
};

QString collapseWhitespace(QString s)
{
    static const QRegularExpression ws(QStringLiteral("\\s+"));
    return s.replace(ws, QStringLiteral(" ")).trimmed();
}

QList<SourceHeading> scanMarkdown(const QString &text)
{
    static const QRegularExpression fence(QStringLiteral("^\\s*(```|~~~)"));
    // The lazy text group leaves a closing run of marks outside: "## Setup ##" gives level 2 and
    // "Setup". The trailing \s* also takes the carriage return that splitting CRLF text on line
    // feeds leaves behind.
    static const QRegularExpression atx(QStringLiteral("^(#{1,6})\\s+(.+?)\\s*#*\\s*$"));
    static const QRegularExpression setext1(QStringLiteral("^=+\\s*$"));
    static const QRegularExpression setext2(QStringLiteral("^-{2,}\\s*$"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QList<SourceHeading> out;
    bool fenced = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // Tested before the fenced check, which would otherwise skip the closing fence and with it
        // the rest of the text.
        if (fence.match(line).hasMatch()) {
            fenced = !fenced;
            continue;
        }
        if (fenced || line.startsWith(QLatin1String("    ")))
            continue;
        if (const auto m = atx.match(line); m.hasMatch()) {
            // Levels 5 and 6 are matched and then dropped, so that such a line cannot reach the
            // setext test and become a heading through hyphens below it.
            if (m.capturedLength(1) > 4)
                continue;
            const QString t = collapseWhitespace(m.captured(2));
            if (!t.isEmpty())
                out.push_back({ int(m.capturedLength(1)), t, i });
            continue;
        }
        const QString trimmed = line.trimmed();
        // The last line has no successor, so this keeps lines[i + 1] in range; a blank line above
        // hyphens gives no heading.
        if (trimmed.isEmpty() || i == lines.size() - 1)
            continue;
        if (setext1.match(lines[i + 1]).hasMatch())
            out.push_back({ 1, trimmed, i });
        else if (setext2.match(lines[i + 1]).hasMatch())
            out.push_back({ 2, trimmed, i });
    }
    return out;
}

QString decodeEntities(QString s)
{
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&#39;"), QLatin1String("'"));
    s.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    return s;
}

} // namespace

QList<TocEntry> extractMarkdownToc(const QString &text)
{
    QList<TocEntry> out;
    for (const auto &h : scanMarkdown(text))
        out.push_back({ h.level, h.text, slugify(h.text) });
    return out;
}

QMap<int, TocEntry> markdownTocByLine(const QString &text)
{
    QMap<int, TocEntry> out;
    for (const auto &h : scanMarkdown(text))
        out.insert(h.line, { h.level, h.text, slugify(h.text) });
    return out;
}

QMap<QString, double> estimateMarkdownHeadingOffsets(const QString &text)
{
    QMap<QString, double> out;
    for (const auto &h : scanMarkdown(text))
        out.insert(slugify(h.text), 64.0 + 28.0 * h.line);
    return out;
}

QList<TocEntry> extractHtmlToc(const QString &text)
{
    // The back-reference makes the closing level equal the opening one, and the dot option lets a
    // heading span several lines.
    static const QRegularExpression heading(QStringLiteral("<h([1-4])([^>]*)>(.*?)</h\\1>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    static const QRegularExpression idAttr(
        QStringLiteral("\\bid\\s*=\\s*[\"']([^\"']+)[\"']"), QRegularExpression::CaseInsensitiveOption);
    QList<TocEntry> out;
    for (auto it = heading.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        QString inner = m.captured(3);
        inner.remove(tag);
        // Decoding follows tag removal, so an escaped "&lt;b&gt;" survives as text; collapsing
        // comes last to fold the spaces that &nbsp; leaves.
        const QString t = collapseWhitespace(decodeEntities(inner));
        const auto idMatch = idAttr.match(m.captured(2));
        out.push_back({ m.captured(1).toInt(), t, idMatch.hasMatch() ? idMatch.captured(1) : slugify(t) });
    }
    return out;
}

QList<TocEntry> parseWebviewTocResult(const QString &text)
{
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return {};
    QList<TocEntry> out;
    for (const QJsonValue &v : doc.array()) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        const QJsonValue textValue = o.value(QLatin1String("text"));
        const QJsonValue idValue = o.value(QLatin1String("id"));
        // A text or id of another type rejects the whole reply, while a missing or null one
        // passes: without text the entry is dropped below, without id it is kept.
        if ((!textValue.isUndefined() && !textValue.isNull() && !textValue.isString())
            || (!idValue.isUndefined() && !idValue.isNull() && !idValue.isString()))
            return {};
        const QJsonValue levelValue = o.value(QLatin1String("level"));
        TocEntry e;
        // A missing or non-numeric level becomes 0, which the check below drops; fractions are
        // truncated, 2.9 to 2.
        e.level = levelValue.isDouble() ? int(levelValue.toDouble()) : 0;
        e.text = textValue.toString().trimmed();
        if (idValue.isString())
            e.id = idValue.toString();
        if (!e.text.isEmpty() && e.level > 0)
            out.push_back(e);
    }
    return out;
}

std::optional<int> highlightedEntryIndex(
    const QList<TocEntry> &entries, const QMap<QString, double> &headingOffsets, double scrollOffset)
{
    if (headingOffsets.isEmpty())
        return std::nullopt;
    // The last match in list order wins: with offsets 64, 344 and 624 and a scroll offset of 340
    // the limit is 348, so the result is index 1.
    std::optional<int> passed;
    for (int i = 0; i < entries.size(); ++i) {
        const auto &id = entries[i].id;
        if (!id || !headingOffsets.contains(*id))
            continue;
        // No early stop: headings with the same text share a slug, and the one offset it
        // keeps lies further down than the first of them.
        if (headingOffsets.value(*id) <= scrollOffset + 8)
            passed = i;
    }
    return passed;
}

} // namespace orvanta::app::outline
