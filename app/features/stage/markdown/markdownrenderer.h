// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/io/imagefile.h"
#include "features/stage/markdown/markdownstyle.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QString>

#include <chrono>
#include <memory>

class QTextDocument;

namespace orvanta::app::stage {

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

/// A Markdown source parsed (with its outline), ready to render. Parsing touches nothing
/// shared, so it may run on any thread; the result is rendered by one job only.
class ParsedMarkdown {
public:
    static std::shared_ptr<ParsedMarkdown> parse(const QString &markdown);
    ~ParsedMarkdown();

    /// Whether the source refers to images (Markdown images or img tags that are shown).
    bool hasImages() const;
    /// Decodes the images the source refers to, as the render will show them, so the
    /// render (on the GUI thread) only looks them up. Slow for big images: call it on a
    /// worker thread, before the source is rendered.
    void decodeImages(const QString &sourceFilePath, qreal maxWidth);

private:
    ParsedMarkdown();
    friend class MarkdownRenderJob;
    struct Tree;
    std::unique_ptr<Tree> m_tree;
};

/// renderMarkdown in steps, so a long document never holds the GUI thread for long: each
/// step renders the next top-level blocks. Nothing else may change the document meanwhile;
/// the job must not outlive it.
class MarkdownRenderJob {
public:
    MarkdownRenderJob(
        QTextDocument &document, const QString &markdown, const MarkdownStyle &style, const QString &sourceFilePath);
    /// From a source parsed already (it is consumed: render it once).
    MarkdownRenderJob(QTextDocument &document, std::shared_ptr<ParsedMarkdown> source, const MarkdownStyle &style,
        const QString &sourceFilePath);
    ~MarkdownRenderJob();
    MarkdownRenderJob(const MarkdownRenderJob &) = delete;
    MarkdownRenderJob &operator=(const MarkdownRenderJob &) = delete;

    /// Renders blocks, at least one, until budget has passed; true once all are rendered.
    bool step(std::chrono::nanoseconds budget);
    bool done() const { return m_done; }
    /// The headings rendered so far, in order.
    const QList<RenderedHeading> &headings() const;

private:
    struct Parsed;
    std::unique_ptr<Parsed> m_parsed;
    bool m_done = false;
};

/// A local image as the stage shows it (readLocalImage's rules: larger files show the
/// broken-image mark), decoded no wider than maxWidth (0: as is). Null when it cannot be
/// shown.
QImage readImageFile(const QString &path, qreal maxWidth);

/// The local file an image reference names, relative ones against baseDir (empty: none);
/// empty for web addresses, which are never fetched.
QString resolveImagePath(const QString &reference, const QString &baseDir);

/// Vertical position of each heading in the laid-out document, by slug (a later heading
/// with the same slug wins). Lays the document out at its current text width.
QList<QPair<QString, qreal>> measureHeadings(QTextDocument &document, const QList<RenderedHeading> &headings);

} // namespace orvanta::app::stage
