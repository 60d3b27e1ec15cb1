// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace orvanta::app {

/// The state container: owns every long-lived provider, notifier, repository and channel
/// client of one run (or of one test). Each is created on first use from its static
/// `create(AppScope &)` (or its `AppScope &` constructor), which pulls its dependencies
/// from the same scope, so the graph wires itself in dependency order. Tests replace any
/// of them before first use with override(). Objects die in reverse creation order.
class AppScope : public QObject {
    Q_OBJECT
public:
    explicit AppScope(QObject *parent = nullptr);
    ~AppScope() override;

    /// The one instance of T in this scope, created on first use.
    template <typename T> T &get()
    {
        const std::type_index key(typeid(T));
        if (auto it = m_entries.find(key); it != m_entries.end())
            return *static_cast<T *>(it->second.get());
        std::shared_ptr<T> made;
        if constexpr (requires(AppScope & s) { T::create(s); })
            made = std::shared_ptr<T>(T::create(*this));
        else
            made = std::make_shared<T>(*this);
        T &ref = *made;
        m_entries.emplace(key, made);
        m_order.push_back(std::move(made));
        return ref;
    }

    /// Puts a replacement for T in place; only before anything asked for T.
    template <typename T, typename Impl> Impl & override(std::unique_ptr<Impl> replacement)
    {
        Impl &ref = *replacement;
        std::shared_ptr<T> shared(std::move(replacement));
        m_entries[std::type_index(typeid(T))] = shared;
        m_order.push_back(std::move(shared));
        return ref;
    }

    template <typename T> bool has() const { return m_entries.contains(std::type_index(typeid(T))); }

    /// The scope of the running application, for QML singletons' create().
    static AppScope *current();
    /// The running application's scope, for objects QML creates (their constructors take
    /// no scope); there must be one.
    static AppScope &require();
    static void setCurrent(AppScope *scope);

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_entries;
    std::vector<std::shared_ptr<void>> m_order;
};

} // namespace orvanta::app
