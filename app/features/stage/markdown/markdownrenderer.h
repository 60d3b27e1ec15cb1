// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/stage/markdown/markdownstyle.h"

#include <QList>
#include <QString>

class QTextDocument;

namespace orvanta::app::slot {

/// A heading as laid out: its anchor and the block that holds it.
struct RenderedHeading {
    int level = 0;
    QString text;
    QString slug;
    int blockNumber = -1;
    friend bool operator==(const RenderedHeading &, const RenderedHeading &) = default;
};

/// Renders GitHub-flavoured Markdown (tables, task lists, strikethrough, autolinks, fenced
/// code) into a styled rich-text document. Relative images resolve against the folder of
/// sourceFilePath; images that cannot be loaded show a broken-image mark. Raw HTML is shown
/// as text, never interpreted. Returns the headings in document order.
QList<RenderedHeading> renderMarkdown(
    QTextDocument &document, const QString &markdown, const MarkdownStyle &style, const QString &sourceFilePath);

/// Vertical position of each heading in the laid-out document, by slug (a later heading
/// with the same slug wins). Lays the document out at its current text width.
QList<QPair<QString, qreal>> measureHeadings(QTextDocument &document, const QList<RenderedHeading> &headings);

} // namespace orvanta::app::slot
