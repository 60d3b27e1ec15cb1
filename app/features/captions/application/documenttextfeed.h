// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

namespace orvanta::app {

class AppScope;
class SlotContentProvider;

/// Sends the visible text of the active workspace's documents to the recogniser while
/// captions run: Markdown and HTML slots from their files (again after every reload), URL
/// slots with the text of their page once the stage loaded it. Changes are gathered for
/// 300 ms; the same texts are not sent twice in a row. A scope object.
class DocumentTextFeed : public QObject {
    Q_OBJECT
public:
    static constexpr int kGatherMs = 300;
    using Send = std::function<void(const QStringList &texts)>;

    /// Sends through the scope's NativeSpeech.
    explicit DocumentTextFeed(AppScope &scope);
    DocumentTextFeed(AppScope &scope, Send send);
    ~DocumentTextFeed() override;

    /// Captions run: follow the documents and send them; off: stop following.
    void setActive(bool active);
    bool active() const { return m_active; }
    /// The texts as they stand, in slot order (blank ones left out).
    QStringList texts() const;

private:
    void follow();
    void schedule();
    void flush();

    AppScope &m_scope;
    Send m_send;
    bool m_active = false;
    QTimer m_gather;
    QStringList m_lastSent;
    bool m_sentOnce = false;
    QHash<QString, std::shared_ptr<SlotContentProvider>> m_contents;
    QList<QMetaObject::Connection> m_links;
};

} // namespace orvanta::app
