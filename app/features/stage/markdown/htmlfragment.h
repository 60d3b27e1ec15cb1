// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <vector>

namespace orvanta::app::stage::html {

/// One piece of the raw HTML a Markdown file carries: text (entities decoded), an opening
/// or closing tag (name in lower case, attributes by lower-case name), or nothing else:
/// comments, declarations and processing instructions are dropped while reading.
struct Token {
    enum class Kind { Text, Open, Close };
    Kind kind = Kind::Text;
    QString name;
    QString text;
    QHash<QString, QString> attributes;
    bool selfClosing = false;
};

/// Reads a piece of HTML without ever failing: what is not a tag is text.
std::vector<Token> tokenize(QStringView html);

/// Text with its character references (&amp;, &#169;, &#x1F600; and the common named ones)
/// replaced.
QString decodeEntities(QStringView text);

/// Elements whose content is never shown: scripts, styles, templates, embedded frames and
/// objects, the head and its title.
bool dropsContent(const QString &name);

/// Elements that are neither shown nor dropped but make a new line (their text stays).
bool isBlock(const QString &name);

} // namespace orvanta::app::stage::html
