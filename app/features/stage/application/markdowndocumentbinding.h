// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/stage/markdown/documentcanvas.h"
#include "features/stage/markdown/markdownrenderer.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

namespace orvanta::app::stage {

/// Fills a document canvas with rendered Markdown and reports where each heading
/// landed once laid out, so outline jumps go to the real position. A long document is
/// rendered in short steps from the event loop, first screen first, so the window keeps
/// painting; the headings' places are reported once all of it is laid out. Later renders
/// (a live reload, a theme change) are made off screen and replace the page when done.
class MarkdownDocumentBinding : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The view whose document is rendered into.
    Q_PROPERTY(orvanta::app::stage::DocumentCanvas *target READ target WRITE setTarget NOTIFY targetChanged)
    /// The Markdown text.
    Q_PROPERTY(QString markdown READ markdown WRITE setMarkdown NOTIFY markdownChanged)
    /// The Markdown file, for relative images.
    Q_PROPERTY(QString sourcePath READ sourcePath WRITE setSourcePath NOTIFY sourcePathChanged)
    /// Theme colours the document is drawn with.
    Q_PROPERTY(QColor onSurface MEMBER m_onSurface WRITE setOnSurface NOTIFY styleChanged)
    Q_PROPERTY(QColor onSurfaceVariant MEMBER m_onSurfaceVariant WRITE setOnSurfaceVariant NOTIFY styleChanged)
    Q_PROPERTY(QColor primary MEMBER m_primary WRITE setPrimary NOTIFY styleChanged)
    Q_PROPERTY(QColor surfaceContainer MEMBER m_surfaceContainer WRITE setSurfaceContainer NOTIFY styleChanged)
    Q_PROPERTY(QColor outline MEMBER m_outline WRITE setOutline NOTIFY styleChanged)
    /// Heading slug → top of the heading in the document, logical pixels.
    Q_PROPERTY(QVariantMap headingOffsets READ headingOffsets NOTIFY headingOffsetsChanged)
    /// For a slug that several headings share: the tops of all of them, in order.
    Q_PROPERTY(QVariantMap repeatedHeadingOffsets READ repeatedHeadingOffsets NOTIFY headingOffsetsChanged)
    /// Count of completed renders so far; views use it to know new content arrived.
    Q_PROPERTY(int revision READ revision NOTIFY rendered)

public:
    explicit MarkdownDocumentBinding(QObject *parent = nullptr);

    DocumentCanvas *target() const { return m_target; }
    void setTarget(DocumentCanvas *target);
    QString markdown() const { return m_markdown; }
    void setMarkdown(const QString &markdown);
    QString sourcePath() const { return m_sourcePath; }
    void setSourcePath(const QString &path);
    void setOnSurface(const QColor &c) { setColour(m_onSurface, c); }
    void setOnSurfaceVariant(const QColor &c) { setColour(m_onSurfaceVariant, c); }
    void setPrimary(const QColor &c) { setColour(m_primary, c); }
    void setSurfaceContainer(const QColor &c) { setColour(m_surfaceContainer, c); }
    void setOutline(const QColor &c) { setColour(m_outline, c); }
    QVariantMap headingOffsets() const { return m_headingOffsets; }
    QVariantMap repeatedHeadingOffsets() const { return m_repeatedHeadingOffsets; }
    int revision() const { return m_revision; }

    /// The headings of the last render, in order.
    const QList<RenderedHeading> &headings() const { return m_headings; }

Q_SIGNALS:
    void targetChanged();
    void markdownChanged();
    void sourcePathChanged();
    void styleChanged();
    void headingOffsetsChanged();
    void rendered();
    /// The laid-out document was measured (also when no offset moved).
    void measured();

private:
    void setColour(QColor &field, const QColor &value);
    void scheduleRender();
    void render();
    QCoro::Task<> parseThenRender(int generation, QString markdown, std::shared_ptr<ParsedMarkdown> parsed);
    MarkdownStyle style() const;
    void startRender(std::shared_ptr<ParsedMarkdown> source);
    void continueRender();
    void scheduleMeasure();
    void measure();

    QPointer<DocumentCanvas> m_target;
    QString m_markdown;
    QString m_sourcePath;
    QColor m_onSurface, m_onSurfaceVariant, m_primary, m_surfaceContainer, m_outline;
    QList<RenderedHeading> m_headings;
    QVariantMap m_headingOffsets;
    QVariantMap m_repeatedHeadingOffsets;
    bool m_renderPending = false;
    bool m_measurePending = false;
    int m_revision = 0;
    QMetaObject::Connection m_layoutConnection;
    void watchLayout();

    QTimer m_stepTimer;
    int m_generation = 0;     // renders asked for; a parse that finishes late is dropped
    bool m_rendering = false; // from the request to the complete document
    std::unique_ptr<MarkdownRenderJob> m_job; // the render under way
    QPointer<QTextDocument> m_jobDocument;
    // A new render of a shown document is made here and shown once complete, so a live
    // reload or a theme change replaces the page at once instead of growing it again.
    std::unique_ptr<QTextDocument> m_backDocument;
    QMetaObject::Connection m_documentConnection;
};

/// The rendering time for the next step of a render, from this step's: a step also lays
/// out what it added, which costs several times the rendering, so the budget shrinks until
/// a whole step takes about stepTarget and grows back (at most by half, up to maxBudget)
/// when steps are quick.
std::chrono::nanoseconds nextRenderStepBudget(std::chrono::nanoseconds budget, std::chrono::nanoseconds stepTook,
    std::chrono::nanoseconds stepTarget, std::chrono::nanoseconds maxBudget);

} // namespace orvanta::app::stage
