// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QRectF>
#include <QTextDocument>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvanta::app::stage {

/// A rich-text document drawn only where it is seen. Qt Quick's text view keeps scene-graph
/// nodes for every line of its document, so a long document makes every sync and every
/// frame slow (a 260 KB reference: 70-90 ms to sync, about 100 ms to draw a frame here);
/// this item paints the visible part into one texture instead. Selecting with the mouse
/// (a double click selects a word), Ctrl+A and Ctrl+C work as in a read-only text view.
class DocumentCanvas : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    /// The document shown; its text width follows the item's width.
    Q_PROPERTY(QTextDocument *document READ document NOTIFY documentChanged)
    /// The part of the item that is seen (a flickable's viewport), in item coordinates.
    Q_PROPERTY(QRectF visibleArea READ visibleArea WRITE setVisibleArea NOTIFY visibleAreaChanged)
    Q_PROPERTY(QColor selectionColor MEMBER m_selectionColor WRITE setSelectionColor NOTIFY selectionColorsChanged)
    Q_PROPERTY(QColor selectedTextColor MEMBER m_selectedTextColor WRITE setSelectedTextColor NOTIFY selectionColorsChanged)
    /// The selection as plain text (paragraphs separated by line breaks).
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectionChanged)

public:
    explicit DocumentCanvas(QQuickItem *parent = nullptr);

    QTextDocument *document() const { return m_document.get(); }
    /// A new, empty document laid out like the shown one, to fill off screen.
    std::unique_ptr<QTextDocument> makeDocument() const;
    /// Shows document in place of the current one (the selection is dropped).
    void setDocument(std::unique_ptr<QTextDocument> document);
    QRectF visibleArea() const { return m_visibleArea; }
    void setVisibleArea(const QRectF &area);
    void setSelectionColor(const QColor &color);
    void setSelectedTextColor(const QColor &color);
    QString selectedText() const;

    Q_INVOKABLE void selectAll();
    /// Puts the selection on the clipboard (plain text and HTML); nothing without one.
    Q_INVOKABLE void copy();
    Q_INVOKABLE void deselect();
    /// Selects the characters [start, end) of the document.
    Q_INVOKABLE void select(int start, int end);

Q_SIGNALS:
    void documentChanged();
    void visibleAreaChanged();
    void selectionColorsChanged();
    void selectionChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    /// The part to paint: the visible area within the item.
    QRectF paintArea() const;
    int positionAt(QPointF point) const;
    void setSelection(int anchor, int position);

    void attach();

    std::unique_ptr<QTextDocument> m_document;
    QMetaObject::Connection m_sizeConnection;
    QMetaObject::Connection m_contentsConnection;
    QRectF m_visibleArea;
    QColor m_selectionColor { 0, 0, 255, 64 };
    QColor m_selectedTextColor;
    int m_anchor = -1;
    int m_position = -1;
    QImage m_image;      // the painted area, made on the GUI thread
    QRectF m_imageArea;  // where it goes, in item coordinates
    bool m_imageFresh = false;
};

} // namespace orvanta::app::stage
