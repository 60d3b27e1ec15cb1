// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/slot.h"

#include <QObject>

#include <optional>

namespace orvanta::app {

class AppScope;
class SlotsProvider;
class UserSelectedSlotIdProvider;

/// userSelectedSlotIdProvider: the user's choice; cleared when the active workspace id
/// changes to a different value.
class UserSelectedSlotIdProvider : public QObject {
    Q_OBJECT
public:
    explicit UserSelectedSlotIdProvider(AppScope &scope);
    const std::optional<QString> &value() const { return m_value; }
    void set(std::optional<QString> id);

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> m_value;
};

/// activeSlotIdProvider: the user's selection when it names a slot, else the first slot.
class ActiveSlotIdProvider : public QObject {
    Q_OBJECT
public:
    explicit ActiveSlotIdProvider(AppScope &scope);
    const std::optional<QString> &value() const { return m_value; }

Q_SIGNALS:
    void changed();

private:
    void recompute();
    UserSelectedSlotIdProvider &m_selected;
    SlotsProvider &m_slots;
    std::optional<QString> m_value;
};

/// activeSlotProvider: the slot the active id names.
class ActiveSlotProvider : public QObject {
    Q_OBJECT
public:
    explicit ActiveSlotProvider(AppScope &scope);
    const std::optional<Slot> &value() const { return m_value; }

Q_SIGNALS:
    void changed();

private:
    void recompute();
    ActiveSlotIdProvider &m_id;
    SlotsProvider &m_slots;
    std::optional<Slot> m_value;
};

} // namespace orvanta::app
