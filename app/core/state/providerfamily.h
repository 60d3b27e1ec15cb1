// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <map>
#include <memory>

namespace orvanta::app {

/// Providers keyed by an argument (a slot id, say). acquire() hands out a shared member;
/// it is created on first acquire and destroyed, running its dispose work in its
/// destructor, when the last holder lets go. Single-threaded, like all providers.
template<typename Key, typename P>
class ProviderFamily {
public:
    using Factory = std::function<std::unique_ptr<P>(const Key &)>;
    explicit ProviderFamily(Factory factory) : m_factory(std::move(factory)) {}

    std::shared_ptr<P> acquire(const Key &key)
    {
        if (auto it = m_members.find(key); it != m_members.end()) {
            if (auto live = it->second.lock())
                return live;
        }
        std::shared_ptr<P> made(m_factory(key).release());
        m_members[key] = made;
        return made;
    }

    /// The live member for the key, if someone holds it.
    std::shared_ptr<P> peek(const Key &key) const
    {
        auto it = m_members.find(key);
        return it == m_members.end() ? nullptr : it->second.lock();
    }

    template<typename F>
    void forEachLive(F &&f) const
    {
        for (const auto &[key, weak] : m_members)
            if (auto live = weak.lock())
                f(key, *live);
    }

private:
    Factory m_factory;
    std::map<Key, std::weak_ptr<P>> m_members;
};

} // namespace orvanta::app
