// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace orvanta::app {
class AppScope;
class ActiveSlotProvider;
} // namespace orvanta::app

namespace orvanta::app::stage {

/// Which stage shows the active slot. The key names the stage instance: a new key means
/// a new stage, so each stage belongs to one slot for its whole life.
class SlotStageBinding : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// "empty", "markdown" or "web".
    Q_PROPERTY(QString kind READ kind NOTIFY keyChanged)
    /// "markdown-" or "webview-" + slot id; empty without a slot.
    Q_PROPERTY(QString key READ key NOTIFY keyChanged)
    Q_PROPERTY(QString slotId READ slotId NOTIFY keyChanged)
    /// An https slot.
    Q_PROPERTY(bool urlSlot READ urlSlot NOTIFY changed)
    /// What the web stage loads: the https address or the HTML file's URL.
    Q_PROPERTY(QUrl pageUrl READ pageUrl NOTIFY changed)
    /// Texts of the empty stage.
    Q_PROPERTY(QString emptyTitle READ emptyTitle CONSTANT)
    Q_PROPERTY(QString emptyBody READ emptyBody CONSTANT)

public:
    /// Uses the running application's scope.
    explicit SlotStageBinding(QObject *parent = nullptr);
    explicit SlotStageBinding(AppScope &scope, QObject *parent = nullptr);

    QString kind() const;
    QString key() const;
    QString slotId() const;
    bool urlSlot() const;
    QUrl pageUrl() const;
    static QString emptyTitle() { return QStringLiteral("No slot selected"); }
    static QString emptyBody() { return QStringLiteral("Pick a document on the left to present it here."); }

Q_SIGNALS:
    /// Another stage instance is due: the key changed, or a web slot changed between a
    /// local page and an https address (or gained or lost its source bookmark).
    void keyChanged();
    void changed();

private:
    void recompute();
    QString identity() const;
    ActiveSlotProvider &m_active;
    QString m_identity;
};

} // namespace orvanta::app::stage
