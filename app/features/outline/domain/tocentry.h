// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace orvanta::app::outline {

/// One heading of a slot's outline.
struct TocEntry {
    int level = 0;
    QString text;
    std::optional<QString> id; ///< Anchor: a slug or the element id; none for a page heading without id.
    friend bool operator==(const TocEntry &, const TocEntry &) = default;
};

/// Headings of Markdown source: ATX levels 1-4 and setext levels 1-2, outside fenced and
/// indented code; ids are slugs (not made unique).
QList<TocEntry> extractMarkdownToc(const QString &text);

/// The Markdown outline's entries keyed by the 0-based number of the source line that holds
/// each heading's text (a later heading on the same line cannot exist).
QMap<int, TocEntry> markdownTocByLine(const QString &text);

/// The source-line estimate of heading positions: 64 + 28 × line number, by slug.
QMap<QString, double> estimateMarkdownHeadingOffsets(const QString &text);

/// h1-h4 elements of HTML source, with their id attribute or a slug of their text.
QList<TocEntry> extractHtmlToc(const QString &text);

/// Entries from the JSON the page's heading script returns; anything malformed gives none.
QList<TocEntry> parseWebviewTocResult(const QString &text);

/// The entry at the top of the stage: the last one, among entries with an id and a stored
/// offset, whose offset is at most scrollOffset + 8; none when there is no such entry.
std::optional<int> highlightedEntryIndex(
    const QList<TocEntry> &entries, const QMap<QString, double> &headingOffsets, double scrollOffset);

} // namespace orvanta::app::outline
