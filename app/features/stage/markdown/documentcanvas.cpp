// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/stage/markdown/documentcanvas.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace orvanta::app::stage {

// Shows a rich-text document by painting its visible part into an image and handing that to the
// scene graph as one texture. Whatever changes the look calls polish(); updatePolish then paints
// on the GUI thread and updatePaintNode uploads the result. m_image, m_imageArea and m_imageFresh
// carry the picture between the two. The selection is the pair m_anchor and m_position, -1 when
// there is none, and mouse, keyboard and callers change it through setSelection.
DocumentCanvas::DocumentCanvas(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(Qt::IBeamCursor);
    m_document = makeDocument();
    attach();
}

std::unique_ptr<QTextDocument> DocumentCanvas::makeDocument() const
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    // Before the item has a width the document keeps its default, unwrapped layout; geometryChange
    // sets the width later.
    if (width() > 0)
        document->setTextWidth(width());
    return document;
}

// Ties the current document to the item. It must run after each change of m_document, and it drops
// the old connections first so that a replaced document can no longer resize or repaint the item.
void DocumentCanvas::attach()
{
    disconnect(m_sizeConnection);
    disconnect(m_contentsConnection);
    m_sizeConnection = connect(m_document->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        [this](const QSizeF &size) { setImplicitHeight(size.height()); });
    // Rendering happens in steps; each may change what is seen. Most steps of a long page
    // add below the painted part, which the layout leaves as it was: painting it again
    // and uploading it would only cost the GUI and render threads time.
    m_contentsConnection = connect(m_document.get(), &QTextDocument::contentsChange, this, [this](int from, int, int) {
        const QTextBlock block = m_document->findBlock(from);
        // Skipping is right only if the image still covers the area to paint. With 0 to 800
        // painted, a change in a block whose top is at 900 is ignored, while one at 700 repaints.
        if (block.isValid() && m_imageArea == paintArea().toAlignedRect()
            && m_document->documentLayout()->blockBoundingRect(block).top() >= m_imageArea.bottom())
            return;
        polish();
    });
}

void DocumentCanvas::setDocument(std::unique_ptr<QTextDocument> document)
{
    if (!document)
        return;
    if (width() > 0)
        document->setTextWidth(width());
    // The old document lives until this function returns, so it is still there while the signals
    // below tell listeners to let go of it.
    const auto previous = std::exchange(m_document, std::move(document));
    attach();
    // Positions in the old document may lie past the end of the new one.
    m_anchor = m_position = -1;
    // The document was filled before attach() connected to it, so its size has to be read once by
    // hand.
    setImplicitHeight(m_document->documentLayout()->documentSize().height());
    Q_EMIT selectionChanged();
    Q_EMIT documentChanged();
    polish();
}

void DocumentCanvas::setVisibleArea(const QRectF &area)
{
    if (m_visibleArea == area)
        return;
    m_visibleArea = area;
    Q_EMIT visibleAreaChanged();
    polish();
}

void DocumentCanvas::setSelectionColor(const QColor &color)
{
    if (m_selectionColor == color)
        return;
    m_selectionColor = color;
    Q_EMIT selectionColorsChanged();
    polish();
}

void DocumentCanvas::setSelectedTextColor(const QColor &color)
{
    if (m_selectedTextColor == color)
        return;
    m_selectedTextColor = color;
    Q_EMIT selectionColorsChanged();
    polish();
}

void DocumentCanvas::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only a new width wraps the lines anew. The implicit height that follows from it may bring
    // this method back with the width unchanged, and then the layout is left alone.
    if (newGeometry.width() != oldGeometry.width())
        m_document->setTextWidth(newGeometry.width());
    polish();
}

QRectF DocumentCanvas::paintArea() const
{
    const QRectF bounds(0, 0, width(), height());
    // Without a viewport (not in a flickable) all of it is seen.
    return m_visibleArea.isValid() ? bounds.intersected(m_visibleArea) : bounds;
}

void DocumentCanvas::updatePolish()
{
    // Painted here, on the GUI thread, where the document lives; the render thread only
    // uploads the image.
    const QRectF area = paintArea().toAlignedRect();
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    if (area.isEmpty()) {
        m_image = QImage();
    } else {
        // The image is sized in device pixels: 600 by 400 at a ratio of 1.5 takes 900 by 600.
        // Setting the ratio on it lets the painter go on in item coordinates.
        QImage image((area.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Moves the visible part to the image's origin: with the area starting at 1000, a line at
        // 1010 is drawn at 10.
        painter.translate(-area.topLeft());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = area;
        // No text cursor is drawn.
        context.cursorPosition = -1;
        if (m_anchor >= 0 && m_anchor != m_position) {
            QAbstractTextDocumentLayout::Selection selection;
            selection.cursor = QTextCursor(m_document.get());
            // The first call places both ends of the cursor and the second moves only its
            // position, which leaves the range between them selected.
            selection.cursor.setPosition(m_anchor);
            selection.cursor.setPosition(m_position, QTextCursor::KeepAnchor);
            selection.format.setBackground(m_selectionColor);
            if (m_selectedTextColor.isValid())
                selection.format.setForeground(m_selectedTextColor);
            context.selections.append(selection);
        }
        m_document->documentLayout()->draw(&painter, context);
        // The painter must let go of the image before it is moved away.
        painter.end();
        m_image = std::move(image);
    }
    m_imageArea = area;
    m_imageFresh = true;
    update();
}

// Runs on the render thread while the GUI thread is blocked, which is why it may read the image
// members without a lock.
QSGNode *DocumentCanvas::updatePaintNode(QSGNode *node, UpdatePaintNodeData *)
{
    if (m_image.isNull() || !window()) {
        // The node belongs to this item once it is passed in, so it is deleted before null is
        // returned.
        delete node;
        return nullptr;
    }
    auto *texture = static_cast<QSGSimpleTextureNode *>(node);
    if (!texture) {
        texture = new QSGSimpleTextureNode;
        // The node frees its previous texture when a new one is set, and the last one when it is
        // deleted.
        texture->setOwnsTexture(true);
    }
    // Uploads only a newly painted image, or any image when the node was just created and has no
    // texture yet.
    if (m_imageFresh || !texture->texture()) {
        texture->setTexture(window()->createTextureFromImage(m_image));
        m_imageFresh = false;
    }
    texture->setRect(m_imageArea);
    return texture;
}

int DocumentCanvas::positionAt(QPointF point) const
{
    // A fuzzy hit gives the nearest position, so a drag beyond the text still selects up to its
    // edge.
    const int position = m_document->documentLayout()->hitTest(point, Qt::FuzzyHit);
    return position < 0 ? 0 : position;
}

void DocumentCanvas::setSelection(int anchor, int position)
{
    if (anchor == m_anchor && position == m_position)
        return;
    m_anchor = anchor;
    m_position = position;
    Q_EMIT selectionChanged();
    polish();
}

QString DocumentCanvas::selectedText() const
{
    if (m_anchor < 0 || m_anchor == m_position)
        return {};
    QTextCursor cursor(m_document.get());
    cursor.setPosition(m_anchor);
    cursor.setPosition(m_position, QTextCursor::KeepAnchor);
    return QTextDocumentFragment(cursor).toPlainText();
}

void DocumentCanvas::select(int start, int end)
{
    // characterCount includes the closing paragraph separator: "abc" counts 4, so 3 is the last
    // valid position. An empty document counts 1 and clamps everything to 0.
    const int last = m_document->characterCount() - 1;
    setSelection(std::clamp(start, 0, last), std::clamp(end, 0, last));
}

void DocumentCanvas::selectAll()
{
    select(0, m_document->characterCount() - 1);
}

void DocumentCanvas::deselect()
{
    setSelection(-1, -1);
}

void DocumentCanvas::copy()
{
    // Without a selection the clipboard keeps what it had.
    if (m_anchor < 0 || m_anchor == m_position)
        return;
    QTextCursor cursor(m_document.get());
    cursor.setPosition(m_anchor);
    cursor.setPosition(m_position, QTextCursor::KeepAnchor);
    const QTextDocumentFragment fragment(cursor);
    auto *mime = new QMimeData;
    mime->setText(fragment.toPlainText());
    mime->setHtml(fragment.toHtml());
    // The clipboard takes ownership of mime.
    QGuiApplication::clipboard()->setMimeData(mime);
}

void DocumentCanvas::mousePressEvent(QMouseEvent *event)
{
    forceActiveFocus(Qt::MouseFocusReason);
    // The flickable must not take a drag that selects.
    setKeepMouseGrab(true);
    const int position = positionAt(event->position());
    // With Shift the old anchor stays: a click at 10 and a Shift-click at 25 select 10 to 25. A
    // plain press puts both ends at one place, which counts as no selection but gives a drag its
    // start.
    const bool extend = (event->modifiers() & Qt::ShiftModifier) && m_anchor >= 0;
    setSelection(extend ? m_anchor : position, position);
    event->accept();
}

void DocumentCanvas::mouseMoveEvent(QMouseEvent *event)
{
    // setDocument or deselect during a drag resets the anchor to -1; the drag then selects nothing
    // until the next press.
    if (m_anchor >= 0)
        setSelection(m_anchor, positionAt(event->position()));
    event->accept();
}

void DocumentCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    setKeepMouseGrab(false);
    event->accept();
}

void DocumentCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTextCursor cursor(m_document.get());
    cursor.setPosition(positionAt(event->position()));
    cursor.select(QTextCursor::WordUnderCursor);
    setSelection(cursor.anchor(), cursor.position());
    // The release of the first click gave this up, and a drag may follow the double click.
    setKeepMouseGrab(true);
    event->accept();
}

void DocumentCanvas::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy) {
        copy();
        event->accept();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
        event->accept();
    } else {
        // Other keys go to the base class, so that parent items can still get them.
        QQuickItem::keyPressEvent(event);
    }
}

} // namespace orvanta::app::stage
