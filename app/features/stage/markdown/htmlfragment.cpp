// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/stage/markdown/htmlfragment.h"

namespace orvanta::app::stage::html {

namespace {

// Splits HTML text into a flat list of text, opening and closing tokens, and answers questions
// about element names. tokenize makes one pass in which textStart marks where text not yet emitted
// begins; that text is flushed only when a complete tag or a dropped comment or declaration
// follows, or the input ends. Text and attribute values both go through decodeEntities. Malformed
// markup is not an error: a "<" that opens no complete tag stays text.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}

void appendText(std::vector<Token> &tokens, QStringView text)
{
    if (text.isEmpty())
        return;
    // Neighbouring pieces are joined, so "a<!-- x -->b" gives one text token "ab" and two text
    // tokens never stand side by side.
    if (!tokens.empty() && tokens.back().kind == Token::Kind::Text)
        tokens.back().text += decodeEntities(text);
    else
        tokens.push_back({ Token::Kind::Text, {}, decodeEntities(text), {}, false });
}

} // namespace

std::vector<Token> tokenize(QStringView html)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = html.size();
    qsizetype textStart = 0;
    while (i < n) {
        if (html[i] != u'<') {
            ++i;
            continue;
        }
        // A comment, a declaration or a processing instruction: dropped whole.
        if (html.mid(i).startsWith(u"<!--")) {
            appendText(tokens, html.mid(textStart, i - textStart));
            // The search starts after the four characters of "<!--". A comment that is never
            // closed swallows the rest of the input.
            const qsizetype end = html.indexOf(u"-->", i + 4);
            i = end < 0 ? n : end + 3;
            textStart = i;
            continue;
        }
        // Must come after the comment test, because this branch stops at the first ">", which a
        // comment may contain.
        if (i + 1 < n && (html[i + 1] == u'!' || html[i + 1] == u'?')) {
            appendText(tokens, html.mid(textStart, i - textStart));
            const qsizetype end = html.indexOf(u'>', i + 2);
            i = end < 0 ? n : end + 1;
            textStart = i;
            continue;
        }
        const bool closing = i + 1 < n && html[i + 1] == u'/';
        qsizetype j = i + (closing ? 2 : 1);
        const qsizetype nameStart = j;
        while (j < n && isNameChar(html[j]))
            ++j;
        // The name has to begin with a letter, so "a < b" and "<3" stay text.
        if (j == nameStart || !html[nameStart].isLetter()) {
            ++i; // a lone "<" is text
            continue;
        }
        Token tag;
        tag.kind = closing ? Token::Kind::Close : Token::Kind::Open;
        // Lower case here, because dropsContent and isBlock compare with lower-case names.
        tag.name = html.mid(nameStart, j - nameStart).toString().toLower();
        // Attributes up to the closing ">", quotes respected.
        bool closed = false;
        while (j < n) {
            while (j < n && html[j].isSpace())
                ++j;
            // The input ran out inside the tag, so closed stays false and the tag is given up
            // below.
            if (j >= n)
                break;
            if (html[j] == u'>') {
                closed = true;
                ++j;
                break;
            }
            if (html[j] == u'/' && j + 1 < n && html[j + 1] == u'>') {
                tag.selfClosing = true;
                closed = true;
                j += 2;
                break;
            }
            // The name may turn out empty at a stray "/" or "=". Stepping over that character
            // keeps the loop moving; without it the loop would never end. An empty name is not
            // stored.
            const qsizetype attrStart = j;
            while (j < n && !html[j].isSpace() && html[j] != u'=' && html[j] != u'>' && html[j] != u'/')
                ++j;
            QString attrName = html.mid(attrStart, j - attrStart).toString().toLower();
            if (j == attrStart)
                ++j; // a stray "/" or "="
            // Stays empty for an attribute without "=", such as "disabled", which is still
            // recorded.
            QString value;
            while (j < n && html[j].isSpace())
                ++j;
            if (j < n && html[j] == u'=') {
                ++j;
                while (j < n && html[j].isSpace())
                    ++j;
                if (j < n && (html[j] == u'"' || html[j] == u'\'')) {
                    const QChar quote = html[j];
                    // Within quotes a ">" is part of the value, as in title="a > b". If the
                    // closing quote is missing, the scan runs to the end and the tag counts as
                    // never closed.
                    const qsizetype end = html.indexOf(quote, j + 1);
                    const qsizetype stop = end < 0 ? n : end;
                    value = decodeEntities(html.mid(j + 1, stop - j - 1));
                    j = end < 0 ? n : end + 1;
                } else {
                    const qsizetype valueStart = j;
                    // A slash does not end an unquoted value: href=a/b gives "a/b", and in "x=1/>"
                    // the value is "1/" and the tag is not marked self-closing.
                    while (j < n && !html[j].isSpace() && html[j] != u'>')
                        ++j;
                    value = decodeEntities(html.mid(valueStart, j - valueStart));
                }
            }
            if (!attrName.isEmpty())
                tag.attributes.insert(attrName, value);
        }
        if (!closed) {
            // textStart has not moved, so the "<" and what follows remain pending text. Scanning
            // resumes one character on and can still find a complete tag further along.
            ++i; // never closed: the "<" was text after all
            continue;
        }
        // The text before the tag goes out only now that the tag is known to be complete, and
        // before the tag itself to keep the order.
        appendText(tokens, html.mid(textStart, i - textStart));
        tokens.push_back(std::move(tag));
        i = j;
        textStart = i;
    }
    // After a tag or comment at the very end this piece is empty and adds nothing.
    appendText(tokens, html.mid(textStart));
    return tokens;
}

// Decodes in a single pass, so nothing is decoded twice: "&amp;lt;" becomes "&lt;", not "<". A
// reference that is unknown or malformed is kept as written.
QString decodeEntities(QStringView text)
{
    static const QHash<QString, QString> named = {
        { QStringLiteral("amp"), QStringLiteral("&") }, { QStringLiteral("lt"), QStringLiteral("<") },
        { QStringLiteral("gt"), QStringLiteral(">") }, { QStringLiteral("quot"), QStringLiteral("\"") },
        { QStringLiteral("apos"), QStringLiteral("'") }, { QStringLiteral("nbsp"), QString(QChar(0xa0)) },
        { QStringLiteral("copy"), QString(QChar(0xa9)) }, { QStringLiteral("reg"), QString(QChar(0xae)) },
        { QStringLiteral("trade"), QString(QChar(0x2122)) }, { QStringLiteral("mdash"), QString(QChar(0x2014)) },
        { QStringLiteral("ndash"), QString(QChar(0x2013)) }, { QStringLiteral("hellip"), QString(QChar(0x2026)) },
        { QStringLiteral("middot"), QString(QChar(0xb7)) }, { QStringLiteral("times"), QString(QChar(0xd7)) },
        { QStringLiteral("rarr"), QString(QChar(0x2192)) }, { QStringLiteral("larr"), QString(QChar(0x2190)) },
    };
    // Text without an ampersand needs no scan.
    if (!text.contains(u'&'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out += text[i];
            continue;
        }
        const qsizetype semi = text.indexOf(u';', i + 1);
        // At most 11 characters may stand between "&" and ";". This keeps a plain ampersand from
        // pairing with a semicolon much later in the sentence.
        if (semi < 0 || semi - i > 12) {
            out += text[i];
            continue;
        }
        const QStringView name = text.mid(i + 1, semi - i - 1);
        QString replacement;
        if (name.startsWith(u'#')) {
            bool ok = false;
            // For "&#x2014;" the name is "#x2014", and "2014" is read as hexadecimal; for "&#65;"
            // the digits "65" are read as decimal and give "A".
            const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                                    : name.mid(1).toUInt(&ok, 10);
            // Zero, surrogates and values above 0x10ffff are not usable characters; they leave the
            // replacement empty.
            if (ok && code > 0 && code <= 0x10ffff && !(code >= 0xd800 && code <= 0xdfff)) {
                const char32_t c = code;
                replacement = QString::fromUcs4(&c, 1);
            }
        } else {
            // The lookup is case-sensitive, and a name not in the table gives an empty string.
            replacement = named.value(name.toString());
        }
        // Only the "&" is copied here. The loop then copies the rest character by character, so
        // "&foo;" comes out unchanged.
        if (replacement.isEmpty()) {
            out += text[i];
            continue;
        }
        out += replacement;
        // The loop's own increment then steps past the semicolon.
        i = semi;
    }
    return out;
}

// Compares the exact lower-case name, so a name that did not come from tokenize has to be lowered
// first.
bool dropsContent(const QString &name)
{
    static const QStringList dropped = { QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("template"),
        QStringLiteral("iframe"), QStringLiteral("object"), QStringLiteral("head"), QStringLiteral("title"),
        QStringLiteral("noscript"), QStringLiteral("svg"), QStringLiteral("textarea"), QStringLiteral("select") };
    return dropped.contains(name);
}

// Exact lower-case comparison here too; a name not listed, such as "span" or "td", gives false.
bool isBlock(const QString &name)
{
    static const QStringList blocks = { QStringLiteral("p"), QStringLiteral("div"), QStringLiteral("details"),
        QStringLiteral("summary"), QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"), QStringLiteral("h4"),
        QStringLiteral("h5"), QStringLiteral("h6"), QStringLiteral("ul"), QStringLiteral("ol"), QStringLiteral("li"),
        QStringLiteral("table"), QStringLiteral("tr"), QStringLiteral("blockquote"), QStringLiteral("pre"),
        QStringLiteral("center"), QStringLiteral("section"), QStringLiteral("article"), QStringLiteral("header"),
        QStringLiteral("footer"), QStringLiteral("hr") };
    return blocks.contains(name);
}

} // namespace orvanta::app::stage::html
