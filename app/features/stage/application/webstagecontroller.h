// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace orvanta::app {
class AppScope;
class SlotSourceAccessProvider;
class WebContentChannel;
} // namespace orvanta::app

namespace orvanta::app::stage {

/// The logic of one web stage (a local HTML or URL slot on screen): reload handling,
/// outline extraction, scroll reports and restore, outline jumps. The view runs the
/// scripts this asks for and reports the web view's callbacks back.
class WebStageController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// The slot this stage belongs to for its whole life.
    Q_PROPERTY(QString slotId READ slotId WRITE setSlotId NOTIFY slotIdChanged)
    /// True for an https slot, false for a local HTML file.
    Q_PROPERTY(bool urlSlot READ urlSlot WRITE setUrlSlot NOTIFY urlSlotChanged)
    /// The page the stage shows: a local page is granted the folder it lies in.
    Q_PROPERTY(QUrl pageUrl READ pageUrl WRITE setPageUrl NOTIFY pageUrlChanged)
    /// The page may load: the host guards it and its bookmarked source (if any) is open.
    Q_PROPERTY(bool accessReady READ accessReady NOTIFY accessChanged)
    /// The bookmarked source is being opened.
    Q_PROPERTY(bool accessLoading READ accessLoading NOTIFY accessChanged)
    /// "Failed to access slot source: " and the error; empty without one.
    Q_PROPERTY(QString accessErrorText READ accessErrorText NOTIFY accessChanged)

public:
    explicit WebStageController(QObject *parent = nullptr);
    /// For tests that hold their own scope.
    WebStageController(AppScope &scope, QString slotId, bool urlSlot, QObject *parent = nullptr);
    ~WebStageController() override;

    QString slotId() const { return m_slotId; }
    void setSlotId(const QString &id);
    bool urlSlot() const { return m_urlSlot; }
    void setUrlSlot(bool url);
    QUrl pageUrl() const { return m_pageUrl; }
    void setPageUrl(const QUrl &url);
    bool accessReady() const;
    bool accessLoading() const;
    QString accessErrorText() const;

    /// The web view finished loading a page.
    Q_INVOKABLE void loadFinished();
    /// The web view failed to load; errorDomain is the web view's error domain value.
    Q_INVOKABLE void loadFailed(const QString &description, int errorDomain);
    /// The page scrolled to y.
    Q_INVOKABLE void scrollChanged(double y);
    /// Result of a script this controller asked the view to run.
    Q_INVOKABLE void scriptResult(const QString &tag, const QVariant &result);
    /// The page on show (from) wants to go to url. True when the view should follow; a
    /// click that leaves the page opens web addresses in the system browser instead.
    Q_INVOKABLE bool navigationAllowed(const QUrl &from, const QUrl &url, bool userClick, bool mainFrame);
    /// The page asked for a new window.
    Q_INVOKABLE void newWindowRequested(const QUrl &url, bool userInitiated);
    /// Camera, microphone, location, notifications, screen capture: pages get none.
    Q_INVOKABLE bool featureAllowed(int feature) const;

    void classBegin() override { }
    void componentComplete() override;

    static QString errorDomainName(int errorDomain);

Q_SIGNALS:
    void slotIdChanged();
    void urlSlotChanged();
    void pageUrlChanged();
    void accessChanged();
    /// Run this script in the page and report its result under the tag (empty tag: no result wanted).
    void evaluate(const QString &script, const QString &tag);
    /// Reload the page.
    void reloadRequested();
    /// Show a snack bar with this text.
    void snackBarRequested(const QString &text);

private:
    void start();
    void guardPage();
    void endPage();
    QCoro::Task<> beginPage(QString folder, quint64 generation);
    QCoro::Task<> openInBrowser(QUrl url);
    void onJumpRequest();
    void publishScroll();

    AppScope *m_scope = nullptr;
    QString m_slotId;
    bool m_urlSlot = false;
    bool m_started = false;
    std::optional<double> m_preserved;
    bool m_restored = false;
    bool m_reloadPending = false;
    double m_pendingY = 0;
    bool m_pendingRestoredFlag = false;
    QTimer m_debounce;
    std::shared_ptr<SlotSourceAccessProvider> m_access;
    WebContentChannel *m_webContent = nullptr;
    QUrl m_pageUrl;
    QString m_grantFolder;
    std::optional<qint64> m_page; ///< the host's id of this page's guard, once given
    quint64 m_pageGeneration = 0;
    bool m_pageReady = false;
    QString m_pageError;
};

} // namespace orvanta::app::stage
