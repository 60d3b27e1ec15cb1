// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/stage/markdown/markdownstyle.h"

#include <QImage>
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
/// sourceFilePath; images that cannot be loaded show a broken-image mark. Of raw HTML a
/// small safe subset is shown (htmlfragment.h); comments and scripts are not, nothing is
/// fetched or run. Returns the headings in document order.
QList<RenderedHeading> renderMarkdown(
    QTextDocument &document, const QString &markdown, const MarkdownStyle &style, const QString &sourceFilePath);

/// Images larger than these show the broken-image mark.
inline constexpr qint64 kMaxImageBytes = 50LL * 1024 * 1024;
inline constexpr qint64 kMaxImagePixels = 100'000'000;

/// A local image as the stage shows it: a regular file only (never a pipe or a device),
/// at most kMaxImageBytes and kMaxImagePixels, decoded no wider than maxWidth (0: as is).
/// Null when it cannot be shown.
QImage readImageFile(const QString &path, qreal maxWidth);

/// Vertical position of each heading in the laid-out document, by slug (a later heading
/// with the same slug wins). Lays the document out at its current text width.
QList<QPair<QString, qreal>> measureHeadings(QTextDocument &document, const QList<RenderedHeading> &headings);

} // namespace orvanta::app::slot
