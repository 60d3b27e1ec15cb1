// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/stage/markdown/markdownrenderer.h"

#include "features/stage/markdown/htmlfragment.h"
#include "features/stage/markdown/imagecache.h"

#include "features/outline/domain/tocentry.h"
#include "core/io/imagefile.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cstring>
#include <memory>
#include <mutex>

namespace orvanta::app::stage {

namespace {

// Turns Markdown into a QTextDocument in stages. ParsedMarkdown::parse() builds a cmark-gfm tree,
// an outline by line and a list of image references, and decodeImages() may then fill a map of
// pictures by path. A MarkdownRenderJob joins that source to a Renderer, which walks the top-level
// blocks and writes them through one cursor, a slice of time per step(). The Renderer keeps bare
// pointers into the tree and the picture map, so the source has to outlive it. Afterwards
// measureHeadings() turns the recorded heading blocks into vertical positions.
constexpr qreal kListIndent = 28;
constexpr qreal kQuoteIndent = 24;

QString literal(cmark_node *node)
{
    const char *s = cmark_node_get_literal(node);
    return s ? QString::fromUtf8(s) : QString();
}

// Node types that come from extensions, such as tables, get their numbers when they are registered
// at run time, so they cannot be case labels. Callers compare this name instead.
QString typeName(cmark_node *node)
{
    const char *s = cmark_node_get_type_string(node);
    return s ? QString::fromLatin1(s) : QString();
}

/// Deeper than this, blocks and inlines are shown flat: a hostile file (a long run of ">")
/// must not be able to exhaust the stack.
constexpr int kMaxDepth = 64;
/// Indentation stops growing here, so deep lists keep room for their text.
constexpr int kMaxIndentLevels = 12;

/// The text a reader sees in a subtree: text and code, breaks as spaces, blocks apart.
/// Walks without recursion, whatever the depth.
QString plainText(cmark_node *node, bool withCodeBlocks = false)
{
    QString out;
    cmark_iter *it = cmark_iter_new(node);
    for (cmark_event_type ev = cmark_iter_next(it); ev != CMARK_EVENT_DONE; ev = cmark_iter_next(it)) {
        cmark_node *c = cmark_iter_get_node(it);
        // The starting node is passed over on entry and on exit, so only what lies beneath it
        // counts, and a node without children gives an empty string.
        if (c == node)
            continue;
        const cmark_node_type type = cmark_node_get_type(c);
        if (ev == CMARK_EVENT_ENTER) {
            switch (type) {
            case CMARK_NODE_TEXT:
            case CMARK_NODE_CODE:
                out += literal(c);
                break;
            case CMARK_NODE_CODE_BLOCK:
                if (withCodeBlocks)
                    out += literal(c);
                break;
            case CMARK_NODE_SOFTBREAK:
            case CMARK_NODE_LINEBREAK:
                out += QLatin1Char(' ');
                break;
            default:
                break;
            }
        } else if (withCodeBlocks && (type & CMARK_NODE_TYPE_MASK) == CMARK_NODE_TYPE_BLOCK
            && !out.endsWith(QLatin1Char(' '))) {
            // Written when a block is left, to keep neighbours apart: two paragraphs "a" and "b"
            // in a quote give "a b". The test for a space already there stops nested blocks that
            // close together from adding several, and the last one is trimmed at the end.
            out += QLatin1Char(' ');
        }
    }
    cmark_iter_free(it);
    return out.trimmed();
}

} // namespace

QImage readImageFile(const QString &path, qreal maxWidth)
{
    // Decoded no larger than shown (the column's width).
    return readLocalImage(path, [maxWidth](QSize size) {
        // A width of zero or less means no limit, and a smaller picture is never enlarged.
        if (maxWidth <= 0 || size.width() <= maxWidth)
            return size;
        // With maxWidth 800, a picture of 1600 x 600 is asked for at 800 x 300. The height is kept
        // at one or more, since a very flat picture would otherwise round down to no rows at all.
        return QSize(int(maxWidth), std::max(1, int(size.height() * maxWidth / size.width())));
    });
}

namespace {

// Lets unique_ptr release what the C library allocated, which needs cmark's own free functions
// instead of delete.
struct ParserDeleter {
    void operator()(cmark_parser *p) const { cmark_parser_free(p); }
};
struct NodeDeleter {
    void operator()(cmark_node *n) const { cmark_node_free(n); }
};

/// Where a block sits: its indentation, whether inside a quote, and the list marker its
/// first paragraph still has to carry.
struct BlockContext {
    // Grows by one for each container entered through deeper(); block() compares it with
    // kMaxDepth.
    int depth = 0;
    qreal indent = 0;
    bool quote = false;
    // Set for the items of a tight list, whose paragraphs get a bottom margin of 4 instead of 12.
    bool tight = false;
    // Empty when there is nothing to write. It is copied along with the context, so an item that
    // starts with a quote passes its marker on to the first paragraph inside that quote.
    QString pendingMarker;
    bool markerIsTask = false;
};

// Writes syntax nodes at m_cursor. The block methods start a text block, or a frame or table, and
// most hand their children to inlines(), which passes a character format down by value, so that a
// change made for one node ends with it. begin() has to run before step(), and the tree given to
// it must live until the last step, as m_next points into it.
class Renderer {
public:
    Renderer(QTextDocument &doc, const MarkdownStyle &style, const QString &sourceFilePath)
        : m_doc(doc)
        , m_style(style)
        , m_cursor(&doc)
    {
        // Without a source file the base folder stays empty, and relative image references then
        // resolve to no path.
        if (!sourceFilePath.isEmpty())
            m_baseDir = QFileInfo(sourceFilePath).absolutePath();
    }

    /// Empties the document and sets it up; blocks are rendered by step().
    void begin(cmark_node *root)
    {
        m_doc.clear();
        m_doc.setDocumentMargin(0);
        m_doc.setIndentWidth(kListIndent);
        QFont base(m_style.bodyFamily);
        base.setPixelSize(18);
        m_doc.setDefaultFont(base);
        // Nobody undoes a rendered page.
        m_doc.setUndoRedoEnabled(false);
        // The cursor is made anew for the emptied document, which still holds one empty block.
        // m_fresh tells newBlock() to use that block up first.
        m_cursor = QTextCursor(&m_doc);
        m_fresh = true;
        // Null for a tree without blocks, in which case the first step() reports the end at once.
        m_next = cmark_node_first_child(root);
    }

    /// Renders the next top-level blocks, at least one, until budget has passed; true once
    /// every block is. One edit block per step: views and the layout see one change, not
    /// one per insertion (per insertion, a text view's upkeep grows with the document).
    bool step(std::chrono::nanoseconds budget)
    {
        if (!m_next)
            return true;
        QElapsedTimer clock;
        clock.start();
        m_cursor.beginEditBlock();
        do {
            block(m_next, BlockContext {});
            // The clock is read only between top-level blocks, so one long list or table can run
            // past the budget. m_next keeps the place for the following call.
            m_next = cmark_node_next(m_next);
        } while (m_next && clock.nsecsElapsed() < budget.count());
        m_cursor.endEditBlock();
        return !m_next;
    }

    // Grows while step() runs, and is complete once step() has returned true.
    const QList<RenderedHeading> &headings() const { return m_headings; }

private:
    // -- formats ------------------------------------------------------------------------

    QTextCharFormat bodyFormat(const BlockContext &ctx) const
    {
        QTextCharFormat f;
        f.setFontFamilies({ m_style.bodyFamily });
        if (ctx.quote) {
            // Sizes are set as a property because QTextCharFormat has a setter for point sizes but
            // none for pixels.
            f.setProperty(QTextFormat::FontPixelSize, 14);
            f.setFontItalic(true);
            f.setForeground(m_style.onSurfaceVariant);
        } else {
            f.setProperty(QTextFormat::FontPixelSize, 18);
            QColor c = m_style.onSurface;
            c.setAlphaF(0.9f);
            f.setForeground(c);
        }
        return f;
    }

    QTextCharFormat headingFormat(int level) const
    {
        struct Role {
            int size;
            int weight;
            qreal spacing;
        };
        static constexpr Role roles[]
            = { { 40, 800, -0.5 }, { 32, 800, 0 }, { 24, 700, 0 }, { 20, 700, 0 }, { 16, 700, 0 }, { 16, 700, 0 } };
        // Level 1 takes the first entry, 40 pixels at weight 800. The clamp keeps the index inside
        // the table, so a level of 0 would be drawn as 1 and one of 9 as 6.
        const Role r = roles[std::clamp(level, 1, 6) - 1];
        QTextCharFormat f;
        f.setFontFamilies({ m_style.displayFamily });
        f.setProperty(QTextFormat::FontPixelSize, r.size);
        f.setFontWeight(r.weight);
        if (r.spacing != 0)
            f.setFontLetterSpacingType(QFont::AbsoluteSpacing), f.setFontLetterSpacing(r.spacing);
        f.setForeground(m_style.onSurface);
        return f;
    }

    QTextCharFormat monoFormat(int size) const
    {
        QTextCharFormat f;
        f.setFontFamilies({ m_style.monoFamily });
        f.setFontFixedPitch(true);
        f.setProperty(QTextFormat::FontPixelSize, size);
        f.setForeground(m_style.onSurface);
        return f;
    }

    // -- blocks -------------------------------------------------------------------------

    /// Starts a new block, reusing the empty one the document (or a closed frame) left.
    void newBlock(const QTextBlockFormat &bf, const QTextCharFormat &cf)
    {
        // Inserting a block here as well would leave an empty paragraph at the top of the document
        // or below a frame.
        if (m_fresh) {
            m_cursor.setBlockFormat(bf);
            m_cursor.setBlockCharFormat(cf);
            m_fresh = false;
        } else {
            m_cursor.insertBlock(bf, cf);
        }
    }

    // lineHeight is a percentage of the font's natural line height, so 160 means 1.6 lines.
    QTextBlockFormat paragraphBlock(const BlockContext &ctx, qreal lineHeight = 160) const
    {
        QTextBlockFormat bf;
        bf.setLineHeight(lineHeight, QTextBlockFormat::ProportionalHeight);
        bf.setLeftMargin(ctx.indent);
        bf.setBottomMargin(ctx.tight ? 4 : 12);
        return bf;
    }

    // Takes the context by value, so clearing the marker after the first child changes neither the
    // caller's copy nor that of the next item.
    void blocks(cmark_node *parent, BlockContext ctx)
    {
        for (cmark_node *n = cmark_node_first_child(parent); n; n = cmark_node_next(n)) {
            block(n, ctx);
            ctx.pendingMarker.clear(); // only the item's first block carries the marker
        }
    }

    void block(cmark_node *n, const BlockContext &ctx)
    {
        // A node without children is still drawn in the usual way beyond the limit, as it leads no
        // deeper.
        if (ctx.depth >= kMaxDepth && cmark_node_first_child(n)) {
            flat(n, ctx);
            return;
        }
        const QString type = typeName(n);
        if (type == QLatin1String("table")) {
            table(n, ctx);
            return;
        }
        switch (cmark_node_get_type(n)) {
        case CMARK_NODE_PARAGRAPH:
            paragraph(n, ctx);
            break;
        case CMARK_NODE_HEADING:
            heading(n, ctx);
            break;
        case CMARK_NODE_BLOCK_QUOTE: {
            // The marker, tightness and depth come along from the outer context; only the indent,
            // the depth and the quote flag change here.
            BlockContext inner = deeper(ctx, kQuoteIndent);
            inner.quote = true;
            blocks(n, inner);
            break;
        }
        case CMARK_NODE_LIST:
            list(n, ctx);
            break;
        case CMARK_NODE_CODE_BLOCK:
            codeBlock(literal(n), ctx);
            break;
        case CMARK_NODE_HTML_BLOCK:
            htmlBlock(literal(n), ctx);
            break;
        case CMARK_NODE_THEMATIC_BREAK:
            rule(ctx);
            break;
        default:
            // Containers without a case of their own, such as footnote definitions, show their
            // children at the same indent. The depth still goes up, so the limit on nesting holds
            // for them too.
            blocks(n, deeper(ctx, 0));
        }
    }

    /// One level down: deeper, and indented by indent while there is room.
    static BlockContext deeper(const BlockContext &ctx, qreal indent)
    {
        BlockContext inner = ctx;
        ++inner.depth;
        // Twelve nested lists reach an indent of 12 x 28 = 336. A thirteenth raises the depth but
        // stays at 336.
        if (inner.depth <= kMaxIndentLevels)
            inner.indent += indent;
        return inner;
    }

    /// A subtree too deep to follow: its text as one paragraph.
    void flat(cmark_node *n, const BlockContext &ctx)
    {
        const QTextCharFormat cf = bodyFormat(ctx);
        newBlock(withHangingMarker(paragraphBlock(ctx), ctx), cf);
        insertMarker(ctx);
        // Code blocks are asked for here, because this one paragraph stands for whatever blocks
        // the subtree holds. plainText() uses an iterator, so the remaining depth costs no stack.
        m_cursor.insertText(plainText(n, true), cf);
    }

    // Writes the marker and a tab at the start of a block. The block should have been given its
    // format by withHangingMarker(), which sets the tab stop that this tab aims for.
    void insertMarker(const BlockContext &ctx)
    {
        if (ctx.pendingMarker.isEmpty())
            return;
        QTextCharFormat marker = bodyFormat(ctx);
        marker.setFontWeight(700);
        // The body format is italic inside a quote, and the marker is to stay upright.
        marker.setFontItalic(false);
        marker.setForeground(ctx.markerIsTask ? m_style.onSurfaceVariant : m_style.primary);
        m_cursor.insertText(ctx.pendingMarker + QLatin1Char('\t'), marker);
    }

    QTextBlockFormat withHangingMarker(QTextBlockFormat bf, const BlockContext &ctx) const
    {
        if (!ctx.pendingMarker.isEmpty()) {
            // The negative indent pulls only the first line to the left: at an indent of 56 the
            // marker starts at 28, while wrapped lines stay at 56.
            bf.setTextIndent(-kListIndent);
            QTextOption::Tab tab(ctx.indent, QTextOption::LeftTab);
            bf.setTabPositions({ tab });
        }
        return bf;
    }

    // -- raw HTML -----------------------------------------------------------------------
    // A small safe subset is shown (line breaks, local images, bold, italic, code and
    // keys, super- and subscripts, aligned paragraphs, details shown open); comments and
    // the content of scripts, styles and the like are dropped; other tags go and their
    // text stays. Nothing is fetched or run.

    struct HtmlState {
        // Counts of open tags instead of flags, so that in <b>a<b>b</b>c</b> the "c" is still
        // bold. They last across sibling nodes, since cmark delivers an opening tag, its text and
        // the closing tag separately. paragraph(), heading() and htmlBlock() set them back to zero
        // when they start.
        int bold = 0, italic = 0, code = 0, key = 0, sup = 0, sub = 0, dropped = 0;
    };

    QTextCharFormat withHtml(QTextCharFormat f) const
    {
        if (m_html.bold > 0)
            f.setFontWeight(700);
        if (m_html.italic > 0)
            f.setFontItalic(true);
        if (m_html.code > 0 || m_html.key > 0) {
            const QVariant size = f.property(QTextFormat::FontPixelSize);
            // Code looks larger than body text at equal size, so it is set three pixels smaller:
            // 18 becomes 15, with 10 as the floor and 14 when no size is set. The format is built
            // anew, which is why the weight has to be copied over.
            QTextCharFormat mono = monoFormat(size.isValid() ? std::max(10, size.toInt() - 3) : 14);
            mono.setFontWeight(f.fontWeight());
            mono.setBackground(m_style.surfaceContainer);
            f = mono;
        }
        // Where both are open, superscript wins, as a format holds one vertical alignment.
        if (m_html.sup > 0)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (m_html.sub > 0)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        return f;
    }

    /// Applies one inline tag; true when it was one of the subset.
    bool htmlInlineTag(const html::Token &t)
    {
        const int step = t.kind == html::Token::Kind::Open ? 1 : -1;
        // Stops at zero, so a stray closing tag cannot cancel an opening tag that comes later.
        auto bump = [&](int &counter) { counter = std::max(0, counter + step); };
        const QString &name = t.name;
        // Checked before anything else, because these tags must be counted even while content is
        // being dropped; otherwise the closing tag could not end the dropping. A self-closing one
        // is not counted, as no closing tag would follow it.
        if (html::dropsContent(name)) {
            if (!t.selfClosing)
                bump(m_html.dropped);
            return true;
        }
        // Within dropped content other tags have no effect, so an image in a template is not shown
        // and a <b> there does not make later text bold.
        if (m_html.dropped > 0)
            return true;
        if (t.kind == html::Token::Kind::Open && name == QLatin1String("br")) {
            // A line separator breaks the line but stays in the same text block, which keeps its
            // margins, alignment and list marker. The format is the one noted by htmlInline() or
            // htmlBlock() before the tag was applied.
            m_cursor.insertText(QString(QChar::LineSeparator), m_lastHtmlFormat);
            return true;
        }
        if (t.kind == html::Token::Kind::Open && name == QLatin1String("img")) {
            if (const QString src = t.attributes.value(QStringLiteral("src")); !src.isEmpty())
                image(src);
            return true;
        }
        // A tag such as <b/> has no content and no closing tag, so counting it would leave the
        // style switched on.
        if (t.selfClosing)
            return true;
        if (name == QLatin1String("b") || name == QLatin1String("strong") || name == QLatin1String("summary"))
            bump(m_html.bold);
        else if (name == QLatin1String("i") || name == QLatin1String("em"))
            bump(m_html.italic);
        else if (name == QLatin1String("code") || name == QLatin1String("tt") || name == QLatin1String("samp"))
            bump(m_html.code);
        else if (name == QLatin1String("kbd"))
            bump(m_html.key);
        else if (name == QLatin1String("sup"))
            bump(m_html.sup);
        else if (name == QLatin1String("sub"))
            bump(m_html.sub);
        else
            return false;
        return true;
    }

    /// Inline HTML inside a paragraph: tags change how the text after them looks.
    void htmlInline(const QString &source, const QTextCharFormat &format)
    {
        m_lastHtmlFormat = format;
        for (const html::Token &t : html::tokenize(source)) {
            if (t.kind == html::Token::Kind::Text) {
                if (m_html.dropped == 0)
                    m_cursor.insertText(t.text, withHtml(format));
            } else {
                htmlInlineTag(t);
            }
        }
    }

    /// A block of raw HTML: paragraphs (aligned as asked), with the inline subset.
    void htmlBlock(const QString &source, const BlockContext &ctx)
    {
        m_html = {};
        const QTextCharFormat cf = bodyFormat(ctx);
        m_lastHtmlFormat = cf;
        // A stack with one entry for each open block tag. A tag without a known align value
        // repeats the entry below it, so a plain paragraph nested in a centred block is centred
        // too.
        std::vector<Qt::Alignment> alignments;
        // A text block is started only when something visible turns up, so a run of nested or
        // empty block tags leaves no blank paragraphs.
        bool needBlock = true;
        auto open = [&] {
            if (!needBlock)
                return;
            QTextBlockFormat bf = withHangingMarker(paragraphBlock(ctx), ctx);
            if (!alignments.empty())
                bf.setAlignment(alignments.back());
            newBlock(bf, cf);
            insertMarker(ctx);
            needBlock = false;
        };
        for (const html::Token &t : html::tokenize(source)) {
            if (t.kind == html::Token::Kind::Text) {
                if (m_html.dropped > 0)
                    continue;
                // Line ends and runs of spaces in the source collapse to one space, as in HTML.
                // This also strips both ends, so the next lines put one space back where the token
                // had some: in "see <b>this</b>" the space after "see" survives. At the start of a
                // paragraph no leading space is restored.
                QString text = t.text.simplified();
                if (text.isEmpty())
                    continue;
                if (!needBlock && t.text.front().isSpace())
                    text.prepend(QLatin1Char(' '));
                if (t.text.back().isSpace())
                    text.append(QLatin1Char(' '));
                open();
                m_cursor.insertText(text, withHtml(cf));
                continue;
            }
            if (m_html.dropped == 0 && html::isBlock(t.name) && !t.selfClosing) {
                // Opening and closing tags both end the current paragraph, so text that follows a
                // closed block starts a new one.
                needBlock = true;
                if (t.kind == html::Token::Kind::Open) {
                    const QString align = t.attributes.value(QStringLiteral("align")).toLower();
                    alignments.push_back(align == QLatin1String("center") ? Qt::AlignHCenter
                            : align == QLatin1String("right")             ? Qt::AlignRight
                            : align == QLatin1String("justify")           ? Qt::AlignJustify
                            : !alignments.empty()                         ? alignments.back()
                                                                          : Qt::AlignLeft);
                } else if (!alignments.empty()) {
                    // The stack may already be empty when a closing tag has no partner; the block
                    // then falls back to the default alignment.
                    alignments.pop_back();
                }
            }
            // A break or a picture may be the first visible thing in a paragraph, so the block has
            // to be open before htmlInlineTag() inserts it.
            if (m_html.dropped == 0 && t.kind == html::Token::Kind::Open
                && (t.name == QLatin1String("br") || t.name == QLatin1String("img")))
                open();
            htmlInlineTag(t);
        }
        // Ends whatever tags the block left open, so they do not style the blocks drawn after it.
        m_html = {};
    }

    void paragraph(cmark_node *n, const BlockContext &ctx)
    {
        m_html = {};
        const QTextCharFormat cf = bodyFormat(ctx);
        // Proportional line height would stretch a picture's line by 60 %.
        cmark_node *only = cmark_node_first_child(n);
        const bool imageOnly = only && !cmark_node_next(only) && cmark_node_get_type(only) == CMARK_NODE_IMAGE;
        newBlock(withHangingMarker(paragraphBlock(ctx, imageOnly ? 100 : 160), ctx), cf);
        insertMarker(ctx);
        inlines(n, cf);
    }

    void heading(cmark_node *n, const BlockContext &ctx)
    {
        m_html = {};
        const int level = cmark_node_get_heading_level(n);
        QTextBlockFormat bf;
        bf.setLeftMargin(ctx.indent);
        bf.setHeadingLevel(level);
        switch (level) {
        case 1:
            bf.setLineHeight(120, QTextBlockFormat::ProportionalHeight);
            bf.setBottomMargin(24);
            break;
        case 2:
            bf.setLineHeight(130, QTextBlockFormat::ProportionalHeight);
            bf.setTopMargin(32);
            bf.setBottomMargin(16);
            break;
        case 3:
            bf.setLineHeight(140, QTextBlockFormat::ProportionalHeight);
            bf.setTopMargin(24);
            bf.setBottomMargin(12);
            break;
        default:
            bf.setTopMargin(16);
            bf.setBottomMargin(8);
        }
        const QTextCharFormat cf = headingFormat(level);
        newBlock(bf, cf);
        const QString text = plainText(n).trimmed();
        // The key is the outline's own id for the source line of this heading, so a jump
        // and the highlight find it whatever inline markup the line holds. A heading the
        // outline does not list (in a quote or list, a skipped level) gets no key.
        const auto entry = m_outline.constFind(cmark_node_get_start_line(n) - 1);
        const QString key = entry != m_outline.constEnd() && entry->id ? *entry->id : QString();
        // Must come after newBlock(), when the cursor stands in the heading's own block. Later
        // content is added behind it, so the number remains right for measureHeadings().
        m_headings.push_back({ level, text, key, m_cursor.block().blockNumber() });
        inlines(n, cf);
    }

    void list(cmark_node *n, const BlockContext &ctx)
    {
        const bool ordered = cmark_node_get_list_type(n) == CMARK_ORDERED_LIST;
        int number = cmark_node_get_list_start(n);
        const bool tight = cmark_node_get_list_tight(n);
        // The number goes up with each item whatever the source says: a list that starts at 3
        // shows "3.", "4." and so on. For bullets and tasks it is counted but not used.
        for (cmark_node *item = cmark_node_first_child(n); item; item = cmark_node_next(item), ++number) {
            BlockContext inner = deeper(ctx, kListIndent);
            inner.tight = tight;
            // An item with a checkbox has a type name of its own. Its box takes the place of the
            // number or bullet, in an ordered list as well.
            inner.markerIsTask = typeName(item) == QLatin1String("tasklist");
            if (inner.markerIsTask)
                inner.pendingMarker = cmark_gfm_extensions_get_tasklist_item_checked(item) ? QStringLiteral("\u2611")
                                                                                           : QStringLiteral("\u2610");
            else
                inner.pendingMarker = ordered ? QStringLiteral("%1.").arg(number) : QStringLiteral("\u2022");
            // An empty item has no child block to carry the marker, so a line holding just the
            // marker is made for it.
            if (!cmark_node_first_child(item)) {
                newBlock(withHangingMarker(paragraphBlock(inner), inner), bodyFormat(inner));
                insertMarker(inner);
                continue;
            }
            blocks(item, inner);
        }
        // The cursor is still in the last block of the list. After a code block or table it stands
        // in an empty block instead, whose format the next newBlock() replaces, so there is
        // nothing to adjust.
        if (tight && !m_fresh) {
            // A tight list still ends with paragraph spacing.
            QTextBlockFormat bf = m_cursor.blockFormat();
            bf.setBottomMargin(12);
            m_cursor.setBlockFormat(bf);
        }
    }

    void codeBlock(QString code, const BlockContext &ctx)
    {
        // The literal ends with the line feed of its last line. Splitting "a\nb\n" as it is would
        // give three lines, the last one empty; without the final feed it gives two.
        if (code.endsWith(QLatin1Char('\n')))
            code.chop(1);
        QTextFrameFormat ff;
        ff.setBackground(m_style.surfaceContainer);
        ff.setPadding(16);
        ff.setBorder(0);
        ff.setTopMargin(4);
        ff.setBottomMargin(16);
        ff.setLeftMargin(ctx.indent);
        m_fresh = false;
        m_cursor.insertFrame(ff);
        QTextBlockFormat bf;
        bf.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        bf.setNonBreakableLines(true);
        const QTextCharFormat cf = monoFormat(14);
        // A new frame already contains one empty block and the cursor is in it, so the first line
        // formats that block and only the later lines insert their own.
        m_cursor.setBlockFormat(bf);
        m_cursor.setBlockCharFormat(cf);
        const QStringList lines = code.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                m_cursor.insertBlock(bf, cf);
            m_cursor.insertText(lines[i], cf);
        }
        leaveFrame();
    }

    void leaveFrame()
    {
        // Qt keeps a text block behind a frame or table, and the end of the document lies in it.
        // This works because rendering only ever appends at the end. The block is empty, so the
        // flag lets newBlock() reuse it.
        m_cursor.movePosition(QTextCursor::End);
        m_fresh = true;
    }

    void rule(const BlockContext &ctx)
    {
        QTextBlockFormat bf;
        bf.setLeftMargin(ctx.indent);
        bf.setTopMargin(12);
        bf.setBottomMargin(24);
        newBlock(bf, bodyFormat(ctx));
        const int width = int(m_style.maxWidth - ctx.indent);
        // Kept at one pixel or more, since an image without width would be null.
        QImage line(std::max(width, 1), 1, QImage::Format_ARGB32_Premultiplied);
        line.fill(m_style.outline);
        // Named after its width, so rules of equal width share one resource: at a maxWidth of 800
        // and an indent of 28 the name ends in 772.
        const QString name = QStringLiteral("orvanta-rule:%1").arg(width);
        m_doc.addResource(QTextDocument::ImageResource, QUrl(name), line);
        QTextImageFormat img;
        img.setName(name);
        img.setWidth(width);
        img.setHeight(1);
        m_cursor.insertImage(img);
    }

    void table(cmark_node *n, const BlockContext &ctx)
    {
        int rows = 0;
        const int cols = std::max<int>(1, cmark_gfm_extensions_get_table_columns(n));
        for (cmark_node *r = cmark_node_first_child(n); r; r = cmark_node_next(r))
            ++rows;
        // insertTable() gives no table for zero rows, and the loop below uses the result without a
        // test. The rows are counted beforehand because the size is fixed on creation.
        if (rows == 0)
            return;
        QTextTableFormat tf;
        tf.setBorder(1);
        tf.setBorderBrush(m_style.outline);
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setBorderCollapse(true);
        tf.setCellPadding(8);
        tf.setCellSpacing(0);
        tf.setLeftMargin(ctx.indent);
        tf.setBottomMargin(16);
        tf.setHeaderRowCount(1);
        m_fresh = false;
        QTextTable *table = m_cursor.insertTable(rows, cols, tf);
        const uint8_t *align = cmark_gfm_extensions_get_table_alignments(n);
        int row = 0;
        for (cmark_node *r = cmark_node_first_child(n); r; r = cmark_node_next(r), ++row) {
            const bool header = cmark_gfm_extensions_get_table_row_is_header(r);
            int col = 0;
            // Cells beyond the column count are left out; col indexes both the table and the
            // alignment array.
            for (cmark_node *c = cmark_node_first_child(r); c && col < cols; c = cmark_node_next(c), ++col) {
                QTextTableCell cell = table->cellAt(row, col);
                QTextCursor cc = cell.firstCursorPosition();
                QTextBlockFormat bf;
                bf.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
                if (align) {
                    switch (align[col]) {
                    case 'c':
                        bf.setAlignment(Qt::AlignHCenter);
                        break;
                    case 'r':
                        bf.setAlignment(Qt::AlignRight);
                        break;
                    default:
                        break;
                    }
                }
                cc.setBlockFormat(bf);
                // An empty context gives cells the plain body look, even for a table inside a
                // quote.
                QTextCharFormat cf = bodyFormat(BlockContext {});
                cf.setProperty(QTextFormat::FontPixelSize, 16);
                if (header)
                    cf.setFontWeight(700);
                // inlines() writes through m_cursor, so the cell's cursor takes its place while
                // the cell is filled. The second swap puts the main cursor back; without it the
                // next content would land in the table.
                std::swap(cc, m_cursor);
                inlines(c, cf);
                std::swap(cc, m_cursor);
            }
        }
        leaveFrame();
    }

    // -- inlines ------------------------------------------------------------------------

    void inlines(cmark_node *parent, const QTextCharFormat &format)
    {
        // Counts nested calls, so deeply stacked emphasis or links end as plain text instead of
        // using up the stack. Both branches reach the decrement below, which keeps the count
        // balanced.
        if (++m_inlineDepth > kMaxDepth) {
            m_cursor.insertText(plainText(parent), format);
        } else {
            for (cmark_node *n = cmark_node_first_child(parent); n; n = cmark_node_next(n))
                inlineNode(n, format);
        }
        --m_inlineDepth;
    }

    void inlineNode(cmark_node *n, const QTextCharFormat &format)
    {
        if (typeName(n) == QLatin1String("strikethrough")) {
            QTextCharFormat f = format;
            f.setFontStrikeOut(true);
            inlines(n, f);
            return;
        }
        switch (cmark_node_get_type(n)) {
        case CMARK_NODE_TEXT:
            // Tags and text are separate nodes, so text between an opening and a closing script
            // tag is held back here, by the counter that htmlInline() raised.
            if (m_html.dropped == 0)
                m_cursor.insertText(literal(n), withHtml(format));
            break;
        case CMARK_NODE_HTML_INLINE:
            htmlInline(literal(n), format);
            break;
        case CMARK_NODE_SOFTBREAK:
            // A line end within a source paragraph is only a word gap; a hard break becomes a line
            // separator below.
            m_cursor.insertText(QStringLiteral(" "), format);
            break;
        case CMARK_NODE_LINEBREAK:
            m_cursor.insertText(QString(QChar::LineSeparator), format);
            break;
        case CMARK_NODE_CODE: {
            // Starts from the monospace format and not from the one passed in, so code is 14
            // pixels high in a heading as well as in body text.
            QTextCharFormat f = monoFormat(14);
            f.setBackground(m_style.surfaceContainer);
            m_cursor.insertText(literal(n), f);
            break;
        }
        case CMARK_NODE_EMPH: {
            QTextCharFormat f = format;
            f.setFontItalic(true);
            inlines(n, f);
            break;
        }
        case CMARK_NODE_STRONG: {
            QTextCharFormat f = format;
            f.setFontWeight(700);
            inlines(n, f);
            break;
        }
        case CMARK_NODE_LINK: {
            // Drawn as a link; nothing opens it.
            QTextCharFormat f = format;
            f.setForeground(m_style.primary);
            f.setFontUnderline(true);
            f.setAnchor(true);
            f.setAnchorHref(QString::fromUtf8(cmark_node_get_url(n)));
            inlines(n, f);
            break;
        }
        case CMARK_NODE_IMAGE:
            image(QString::fromUtf8(cmark_node_get_url(n)));
            break;
        case CMARK_NODE_FOOTNOTE_REFERENCE: {
            QTextCharFormat f = format;
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
            m_cursor.insertText(literal(n), f);
            break;
        }
        default:
            // An unlisted inline node shows its children in the format it was given.
            inlines(n, format);
        }
    }

    // decodeImages() resolves references with the same function and the same kind of base folder,
    // so the paths found here match the keys of the decoded images.
    QString imagePath(const QString &reference) const { return resolveImagePath(reference, m_baseDir); }

    QImage brokenImage() const
    {
        QImage img(48, 48, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(m_style.onSurfaceVariant, 2.5);
        p.setPen(pen);
        p.drawRoundedRect(QRectF(6, 8, 36, 32), 4, 4);
        QPainterPath crack;
        crack.moveTo(6, 30);
        crack.lineTo(16, 22);
        crack.lineTo(22, 28);
        crack.lineTo(30, 18);
        crack.lineTo(42, 30);
        p.drawPath(crack);
        p.drawLine(QPointF(8, 42), QPointF(40, 6));
        return img;
    }

    void image(const QString &reference)
    {
        const QString path = imagePath(reference);
        QImage img;
        // A null image in the map counts as an answer: the file was tried before, and the broken
        // picture is shown without reading it again.
        if (m_decoded && m_decoded->contains(path))
            img = m_decoded->value(path);
        else if (!path.isEmpty())
            img = readImageFile(path, m_style.maxWidth);
        // The running number gives each picture its own resource name, also when the same file
        // appears twice.
        const QString name = QStringLiteral("orvanta-image:%1").arg(m_imageCount++);
        QTextImageFormat f;
        f.setName(name);
        if (img.isNull()) {
            m_doc.addResource(QTextDocument::ImageResource, QUrl(name), brokenImage());
            f.setWidth(48);
            f.setHeight(48);
        } else {
            // Contain: never wider than the text column, aspect kept.
            const qreal scale = std::min<qreal>(1.0, m_style.maxWidth / std::max(1, img.width()));
            m_doc.addResource(QTextDocument::ImageResource, QUrl(name), img);
            f.setWidth(img.width() * scale);
            f.setHeight(img.height() * scale);
        }
        // Keeps the resolved path with the inserted image; it is empty when the reference led to
        // no local file.
        f.setProperty(QTextFormat::UserProperty, path);
        m_cursor.insertImage(f);
    }

    QTextDocument &m_doc;
    const MarkdownStyle m_style; // a copy: a job outlives the caller's value
    QTextCursor m_cursor;
    QString m_baseDir;
    // True while the cursor stands in an empty block that newBlock() may take over instead of
    // inserting one.
    bool m_fresh = true;
    HtmlState m_html;
    // The format for a raw <br>, which reaches htmlInlineTag() without a format of its own.
    QTextCharFormat m_lastHtmlFormat;
    int m_inlineDepth = 0;
    int m_imageCount = 0;
    QList<RenderedHeading> m_headings;
    QMap<int, outline::TocEntry> m_outline;
    cmark_node *m_next = nullptr; // the next top-level block to render
    const QHash<QString, QImage> *m_decoded = nullptr; // by path; owned by the parsed source

public:
    /// Images decoded already, by path; others are read when met.
    void setDecodedImages(const QHash<QString, QImage> *decoded) { m_decoded = decoded; }
    /// The outline of the source, by line: the keys of the headings.
    void setOutline(QMap<int, outline::TocEntry> outline) { m_outline = std::move(outline); }
};

} // namespace

struct ParsedMarkdown::Tree {
    // Declared before root, so that on destruction the tree is freed first and the parser after
    // it.
    std::unique_ptr<cmark_parser, ParserDeleter> parser;
    std::unique_ptr<cmark_node, NodeDeleter> root;
    QMap<int, outline::TocEntry> outline;
    // As written in the source, repeats included; decodeImages() resolves them and skips the
    // repeats.
    QStringList imageReferences;
    QHash<QString, QImage> images; // by path, once decoded
    // Read when a MarkdownRenderJob is constructed, so images decoded after that are not handed to
    // its renderer.
    bool imagesDecoded = false;
};

namespace {
// Every image the render may show, in order; a superset, as the render may drop more of
// the raw HTML (its dropping state runs across sibling nodes).
QStringList imageReferences(cmark_node *root)
{
    QStringList out;
    cmark_iter *iter = cmark_iter_new(root);
    for (cmark_event_type ev; (ev = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        if (ev != CMARK_EVENT_ENTER)
            continue;
        cmark_node *n = cmark_iter_get_node(iter);
        const cmark_node_type type = cmark_node_get_type(n);
        if (type == CMARK_NODE_IMAGE) {
            out.push_back(QString::fromUtf8(cmark_node_get_url(n)));
        } else if (type == CMARK_NODE_HTML_BLOCK || type == CMARK_NODE_HTML_INLINE) {
            const char *literal = cmark_node_get_literal(n);
            // Without a "<" there can be no tag, which spares converting and reading the text.
            if (!literal || !std::strstr(literal, "<"))
                continue;
            // Starts at zero for each node. Within one block, an <img> between script tags is left
            // out, as the opening tag raises this to 1 and the closing tag lowers it again.
            int dropped = 0;
            for (const html::Token &t : html::tokenize(QString::fromUtf8(literal))) {
                if (t.kind == html::Token::Kind::Text)
                    continue;
                const bool open = t.kind == html::Token::Kind::Open;
                if (html::dropsContent(t.name) && !t.selfClosing)
                    dropped = std::max(0, dropped + (open ? 1 : -1));
                else if (open && dropped == 0 && t.name == QLatin1String("img"))
                    if (const QString src = t.attributes.value(QStringLiteral("src")); !src.isEmpty())
                        out.push_back(src);
            }
        }
    }
    cmark_iter_free(iter);
    return out;
}
} // namespace

ParsedMarkdown::ParsedMarkdown() = default;
// Defined here, where Tree is a complete type, because the smart pointer needs that to delete it.
ParsedMarkdown::~ParsedMarkdown() = default;

std::shared_ptr<ParsedMarkdown> ParsedMarkdown::parse(const QString &markdown)
{
    static std::once_flag registered;
    // Registration changes tables shared by the whole process, so it runs once even when several
    // threads parse at the same time.
    std::call_once(registered, [] { cmark_gfm_core_extensions_ensure_registered(); });
    auto parsed = std::shared_ptr<ParsedMarkdown>(new ParsedMarkdown);
    parsed->m_tree = std::make_unique<Tree>();
    Tree &tree = *parsed->m_tree;
    tree.parser.reset(cmark_parser_new(CMARK_OPT_DEFAULT | CMARK_OPT_FOOTNOTES));
    // Attached before the text is fed in, since the parser recognises blocks while it reads. A
    // name that is not found is passed over, and that syntax then stays ordinary text.
    for (const char *ext : { "table", "strikethrough", "autolink", "tasklist" }) {
        if (cmark_syntax_extension *e = cmark_find_syntax_extension(ext))
            cmark_parser_attach_syntax_extension(tree.parser.get(), e);
    }
    const QByteArray utf8 = markdown.toUtf8();
    cmark_parser_feed(tree.parser.get(), utf8.constData(), size_t(utf8.size()));
    tree.root.reset(cmark_parser_finish(tree.parser.get()));
    // Made from the same text as the tree, so the line numbers of both agree when heading() looks
    // up its key.
    tree.outline = outline::markdownTocByLine(markdown);
    tree.imageReferences = imageReferences(tree.root.get());
    return parsed;
}

bool ParsedMarkdown::hasImages() const
{
    return !m_tree->imageReferences.isEmpty();
}

void ParsedMarkdown::decodeImages(const QString &sourceFilePath, qreal maxWidth)
{
    const QString baseDir = sourceFilePath.isEmpty() ? QString() : QFileInfo(sourceFilePath).absolutePath();
    DecodedImageCache &cache = DecodedImageCache::shared();
    for (const QString &reference : std::as_const(m_tree->imageReferences)) {
        const QString path = resolveImagePath(reference, baseDir);
        // References without a local path, such as web addresses, are skipped, and a file used
        // several times is decoded once.
        if (path.isEmpty() || m_tree->images.contains(path))
            continue;
        if (std::optional<QImage> kept = cache.find(sourceFilePath, path, maxWidth))
            m_tree->images.insert(path, *kept);
        else
            m_tree->images.insert(path, readImageFile(path, maxWidth));
    }
    // Runs even when all the images came from the cache, which moves this document to the front
    // and makes it the last to be dropped.
    cache.store(sourceFilePath, m_tree->images, maxWidth);
    m_tree->imagesDecoded = true;
}

QString resolveImagePath(const QString &reference, const QString &baseDir)
{
    const QUrl url(reference);
    if (url.isLocalFile())
        return url.toLocalFile();
    // A Windows path such as C:/pics/a.png parses as a URL with the one-letter scheme "c", so only
    // longer schemes are refused. An https reference thus gives an empty path, and the broken
    // picture is drawn in its place.
    if (!url.scheme().isEmpty() && url.scheme().size() > 1)
        return {};
    // A Markdown reference writes a space as %20, so "my%20map.png" has to become "my map.png" to
    // name the file.
    const QString decoded = QUrl::fromPercentEncoding(reference.toUtf8());
    if (QDir::isAbsolutePath(decoded))
        return decoded;
    if (baseDir.isEmpty())
        return {};
    // Cleaning gives one file one key: from /docs/notes, both "../img/a.png" and "../img/./a.png"
    // become /docs/img/a.png.
    return QDir::cleanPath(QDir(baseDir).filePath(decoded));
}

struct MarkdownRenderJob::Parsed {
    // Declared before the renderer, which is therefore destroyed first, while the tree and images
    // it points into still exist.
    std::shared_ptr<ParsedMarkdown> source;
    std::unique_ptr<Renderer> renderer;
};

MarkdownRenderJob::MarkdownRenderJob(
    QTextDocument &document, const QString &markdown, const MarkdownStyle &style, const QString &sourceFilePath)
    : MarkdownRenderJob(document, ParsedMarkdown::parse(markdown), style, sourceFilePath)
{
}

MarkdownRenderJob::MarkdownRenderJob(QTextDocument &document, std::shared_ptr<ParsedMarkdown> source,
    const MarkdownStyle &style, const QString &sourceFilePath)
    : m_parsed(std::make_unique<Parsed>())
{
    m_parsed->source = std::move(source);
    m_parsed->renderer = std::make_unique<Renderer>(document, style, sourceFilePath);
    m_parsed->renderer->setOutline(m_parsed->source->m_tree->outline);
    if (m_parsed->source->m_tree->imagesDecoded)
        m_parsed->renderer->setDecodedImages(&m_parsed->source->m_tree->images);
    // Empties the target document right away; its new content appears only with the calls to
    // step().
    m_parsed->renderer->begin(m_parsed->source->m_tree->root.get());
}

MarkdownRenderJob::~MarkdownRenderJob() = default;

bool MarkdownRenderJob::step(std::chrono::nanoseconds budget)
{
    // Once finished, further calls return true without touching the renderer.
    m_done = m_done || m_parsed->renderer->step(budget);
    return m_done;
}

const QList<RenderedHeading> &MarkdownRenderJob::headings() const
{
    return m_parsed->renderer->headings();
}

QList<RenderedHeading> renderMarkdown(
    QTextDocument &document, const QString &markdown, const MarkdownStyle &style, const QString &sourceFilePath)
{
    MarkdownRenderJob job(document, markdown, style, sourceFilePath);
    // With the largest possible budget, a single step renders the whole document.
    job.step(std::chrono::nanoseconds::max());
    // Returned by value, since the list belongs to the job, which ends with this function.
    return job.headings();
}

QList<QPair<QString, qreal>> measureHeadings(QTextDocument &document, const QList<RenderedHeading> &headings)
{
    QList<QPair<QString, qreal>> out;
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    for (const RenderedHeading &h : headings) {
        const QTextBlock block = document.findBlockByNumber(h.blockNumber);
        // Headings without an outline key are left out, so the result can be shorter than the list
        // passed in and its indexes need not match.
        if (!block.isValid() || h.slug.isEmpty())
            continue;
        // The position belongs to the current layout, so a change of text width or content calls
        // for measuring again.
        out.push_back({ h.slug, layout->blockBoundingRect(block).top() });
    }
    return out;
}

} // namespace orvanta::app::stage
