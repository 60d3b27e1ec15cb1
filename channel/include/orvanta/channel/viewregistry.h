// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

namespace orvanta::channel {

class Messenger;

/// Native view types the host offers to the interface, by view type name. The host
/// registers a factory; the interface asks for a new view by name and owns what it gets
/// (a QQuickItem, passed as QObject so this library needs no Qt Quick). GUI thread only.
class ViewRegistry {
public:
    using Factory = std::function<QObject *()>;

    /// The registry that goes with a messenger (both sides reach it through their endpoint's
    /// messenger); it lives as long as the messenger.
    static ViewRegistry &of(Messenger &messenger);

    /// Installs (or, with an empty factory, removes) the factory for a view type.
    void registerViewType(const QString &viewType, Factory factory)
    {
        if (factory)
            m_factories.insert(viewType, std::move(factory));
        else
            m_factories.remove(viewType);
    }
    bool has(const QString &viewType) const { return m_factories.contains(viewType); }
    /// A new view of the type; null when the host registered no such type.
    QObject *create(const QString &viewType) const
    {
        const auto it = m_factories.constFind(viewType);
        return it == m_factories.cend() ? nullptr : (*it)();
    }

private:
    QHash<QString, Factory> m_factories;
};

} // namespace orvanta::channel
