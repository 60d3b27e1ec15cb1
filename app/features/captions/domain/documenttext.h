// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace orvanta::app {

/// The words a reader sees in a Markdown document: markup, link targets, code fences'
/// language tags and HTML tags left out; soft-wrapped lines of a paragraph joined; one
/// line per block.
QString markdownVisibleText(const QString &markdown);

/// The words a reader sees in an HTML document: tags, comments, scripts and styles left
/// out, entities decoded; one line per block element.
QString htmlVisibleText(const QString &html);

} // namespace orvanta::app
