// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/captions/domain/documenttext.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextDocumentFragment>

namespace orvanta::app {

// Reduces Markdown and HTML sources to their readable words. Markdown is read line by line with
// patterns, collecting a paragraph until a blank line, marker, table row or fence ends it. HTML
// loses its hidden elements first and is then parsed by Qt.
QString markdownVisibleText(const QString &markdown)
{
    static const QRegularExpression image(QStringLiteral("!\\[([^\\]]*)\\]\\([^)]*\\)"));
    static const QRegularExpression link(QStringLiteral("\\[([^\\]]*)\\]\\([^)]*\\)"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // The repeated group strips nested markers in one go: "> - [x] Done" becomes "Done".
    static const QRegularExpression blockMarker(QStringLiteral("^\\s*(#{1,6}\\s+|[-*+]\\s+(\\[[ xX]\\]\\s+)?|\\d+[.)]\\s+|>\\s*)+"));
    static const QRegularExpression emphasis(QStringLiteral("[*_~`]+"));
    static const QRegularExpression tableRule(QStringLiteral("^\\s*\\|?\\s*:?-{3,}"));
    QStringList blocks;
    QString paragraph;
    bool fence = false;
    auto endParagraph = [&] {
        if (!paragraph.trimmed().isEmpty())
            blocks << paragraph.simplified();
        paragraph.clear();
    };
    for (QString line : markdown.split(u'\n')) {
        if (line.trimmed().startsWith(QLatin1String("```")) || line.trimmed().startsWith(QLatin1String("~~~"))) {
            endParagraph();
            fence = !fence;
            continue;
        }
        if (fence) {
            // Code keeps one block per line, with no markup removed.
            blocks << line.simplified();
            continue;
        }
        if (line.trimmed().isEmpty() || tableRule.match(line).hasMatch()) {
            endParagraph();
            continue;
        }
        const bool startsBlock = blockMarker.match(line).hasMatch() || line.trimmed().startsWith(u'|');
        if (startsBlock)
            endParagraph();
        line.replace(blockMarker, QString());
        // Images go before links, whose pattern would match the same brackets and leave the "!"
        // behind.
        line.replace(image, QStringLiteral("\\1"));
        line.replace(link, QStringLiteral("\\1"));
        line.replace(tag, QStringLiteral(" "));
        line.replace(emphasis, QString());
        // The newline marks a table row for the test below, and simplified() later turns it into a
        // space: "| a | b |" becomes "a b".
        line.replace(u'|', u'\n');
        paragraph += u' ' + line;
        if (startsBlock || line.contains(u'\n'))
            endParagraph();
    }
    endParagraph();
    blocks.removeAll(QString());
    return blocks.join(u'\n');
}

QString htmlVisibleText(const QString &html)
{
    // The closing tag must match the opening one. Removing the head drops the page title too.
    static const QRegularExpression hidden(QStringLiteral("<(script|style|head|template)\\b.*?</\\1\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString body = html;
    body.remove(hidden);
    // Qt's HTML reader decodes entities and keeps block elements on lines of their own.
    return QTextDocumentFragment::fromHtml(body).toPlainText().trimmed();
}

} // namespace orvanta::app
