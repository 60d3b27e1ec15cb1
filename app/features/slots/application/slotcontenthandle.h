// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvanta::app {

class AppScope;
class SlotContentProvider;

/// QML's hold on slotContentProvider(slotId): the member lives while the item does.
class SlotContentHandle : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SlotContent)
    Q_PROPERTY(QString slotId READ slotId WRITE setSlotId NOTIFY slotIdChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    /// The error's user message for application errors, else its text.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString content READ content NOTIFY changed)
public:
    explicit SlotContentHandle(QObject *parent = nullptr);
    /// For tests and C++ owners: a scope other than the running application's.
    SlotContentHandle(AppScope &scope, QObject *parent = nullptr);
    ~SlotContentHandle() override;

    QString slotId() const { return m_slotId; }
    void setSlotId(const QString &id);
    bool loading() const;
    bool hasError() const;
    QString errorText() const;
    QString content() const;

Q_SIGNALS:
    void slotIdChanged();
    void changed();

private:
    AppScope *m_scope;
    QString m_slotId;
    std::shared_ptr<SlotContentProvider> m_member;
};

} // namespace orvanta::app
