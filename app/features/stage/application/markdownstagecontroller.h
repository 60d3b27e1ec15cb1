// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/time/scheduler.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QHash>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace orvanta::app {
class AppScope;
class SlotContentHandle;
} // namespace orvanta::app

namespace orvanta::app::stage {

/// The logic of one Markdown stage (a Markdown slot on screen): its content state, the
/// heading offsets it publishes, the one-time scroll restore, debounced scroll reports
/// and outline jumps. The view reports its layout and scrolling and performs the scrolls
/// this asks for.
class MarkdownStageController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// The slot this stage belongs to for its whole life.
    Q_PROPERTY(QString slotId READ slotId WRITE setSlotId NOTIFY slotIdChanged)
    /// The slot's text is being read for the first time.
    Q_PROPERTY(bool loading READ loading NOTIFY contentChanged)
    /// The slot's text could not be read.
    Q_PROPERTY(bool hasError READ hasError NOTIFY contentChanged)
    /// Title of the error state.
    Q_PROPERTY(QString errorTitle READ errorTitle CONSTANT)
    /// What went wrong, for the user.
    Q_PROPERTY(QString errorText READ errorText NOTIFY contentChanged)
    /// The Markdown text.
    Q_PROPERTY(QString content READ content NOTIFY contentChanged)
    /// The Markdown file, for relative images.
    Q_PROPERTY(QString sourcePath READ sourcePath NOTIFY sourcePathChanged)
    /// Largest scroll offset of the view (content height minus viewport height).
    Q_PROPERTY(double maxScroll READ maxScroll WRITE setMaxScroll NOTIFY maxScrollChanged)

public:
    /// Where the document starts in the scroll content.
    static constexpr double kDocumentTop = 64.0;
    static constexpr int kScrollDebounceMs = 100;

    explicit MarkdownStageController(QObject *parent = nullptr);
    /// For tests that hold their own scope.
    MarkdownStageController(AppScope &scope, QString slotId, QObject *parent = nullptr);
    ~MarkdownStageController() override;

    QString slotId() const { return m_slotId; }
    void setSlotId(const QString &id);
    bool loading() const;
    bool hasError() const;
    static QString errorTitle() { return QStringLiteral("Failed to load content"); }
    QString errorText() const;
    QString content() const;
    QString sourcePath() const { return m_sourcePath; }
    double maxScroll() const { return m_maxScroll; }
    void setMaxScroll(double value);
    bool restored() const { return m_restored; }

    /// The document was laid out; offsets are heading slug → top within the document (the
    /// last of repeated slugs), repeated a repeated slug → the tops of all its headings.
    Q_INVOKABLE void layoutMeasured(const QVariantMap &documentOffsets, const QVariantMap &repeated = {});
    /// The view scrolled to y.
    Q_INVOKABLE void scrolled(double y);
    /// The outline jump animation the controller asked for has ended.
    Q_INVOKABLE void jumpFinished();

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void slotIdChanged();
    void contentChanged();
    void sourcePathChanged();
    void maxScrollChanged();
    /// Scroll to y at once.
    void jumpTo(double y);
    /// Scroll to y with the outline jump animation.
    void animateTo(double y);

private:
    void start();
    void updateSourcePath();
    void publishLayout();
    void publishScroll();
    void onJumpRequest();
    double clampScroll(double y) const;

    AppScope *m_scope = nullptr;
    QString m_slotId;
    bool m_started = false;
    bool m_startDone = false;
    std::unique_ptr<SlotContentHandle> m_content;
    std::unique_ptr<SingleShot> m_debounce;
    QString m_sourcePath;
    std::optional<double> m_preserved;
    bool m_restored = false;
    bool m_attached = false;
    double m_maxScroll = 0;
    double m_lastY = 0;
    std::optional<double> m_reloadY; // where the view was when new text arrived
    std::optional<QVariantMap> m_pendingOffsets;
    QVariantMap m_pendingRepeated;
    QHash<QString, QList<double>> m_repeated; // slug → scroll offsets of each of its headings
    std::optional<int> m_jumpNumber;
};

} // namespace orvanta::app::stage
