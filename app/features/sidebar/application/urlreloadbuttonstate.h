// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvanta::app {
class AppScope;
namespace stageview {
class UrlSlotReloadStateProvider;
class UrlSlotReloadRequestProvider;
} // namespace stageview
} // namespace orvanta::app

namespace orvanta::app::sidebar {

/// The reload button of a URL slot's tile: its look follows the slot's reload state.
class UrlReloadButtonState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString slotId READ slotId WRITE setSlotId NOTIFY changed)
    /// "idle", "loading" or "error".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    /// "Reload"; in error the description, or "Reload failed" without one.
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY changed)
    /// Not while loading.
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
public:
    explicit UrlReloadButtonState(QObject *parent = nullptr);
    UrlReloadButtonState(AppScope &scope, QObject *parent = nullptr);

    QString slotId() const { return m_slotId; }
    void setSlotId(const QString &id);
    QString status() const;
    QString tooltip() const;
    bool enabled() const;

    /// Marks the slot loading and asks its stage to reload.
    Q_INVOKABLE void reload();

Q_SIGNALS:
    void changed();

private:
    stageview::UrlSlotReloadStateProvider &m_state;
    stageview::UrlSlotReloadRequestProvider &m_requests;
    QString m_slotId;
};

} // namespace orvanta::app::sidebar
