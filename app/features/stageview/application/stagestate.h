// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/appscope.h"
#include "features/slots/application/slotcounter.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

namespace orvanta::app::stageview {

/// Current vertical scroll offset of the stage on screen (logical pixels).
class StageScrollOffsetProvider : public QObject {
    Q_OBJECT
public:
    explicit StageScrollOffsetProvider(AppScope &) { }
    double value() const { return m_value; }
    void set(double offset);
    void reset() { set(0.0); }
Q_SIGNALS:
    void changed();

private:
    double m_value = 0.0;
};

/// Heading id → vertical offset of that heading in the stage's scroll content.
class StageHeadingOffsetsProvider : public QObject {
    Q_OBJECT
public:
    explicit StageHeadingOffsetsProvider(AppScope &) { }
    const QMap<QString, double> &value() const { return m_value; }
    void setOffsets(QMap<QString, double> offsets);
    void clear() { setOffsets({}); }
Q_SIGNALS:
    void changed();

private:
    QMap<QString, double> m_value;
};

/// Last scroll offset seen per slot while it was on the stage; memory only.
class PreservedSlotScrollOffsetProvider : public QObject {
    Q_OBJECT
public:
    explicit PreservedSlotScrollOffsetProvider(AppScope &) { }
    std::optional<double> offsetFor(const QString &slotId) const;
    void setFor(const QString &slotId, double offset);
Q_SIGNALS:
    void changed();

private:
    QHash<QString, double> m_value;
};

enum class UrlReloadStatus { Idle, Loading, Error };

/// Reload state of a URL slot.
struct UrlReloadState {
    UrlReloadStatus status = UrlReloadStatus::Idle;
    std::optional<QString> description;
    friend bool operator==(const UrlReloadState &, const UrlReloadState &) = default;
};

/// Per-slot reload state of URL slots (the reload button's look) and its notifier.
class UrlSlotReloadStateProvider : public QObject {
    Q_OBJECT
public:
    explicit UrlSlotReloadStateProvider(AppScope &) { }
    UrlReloadState stateFor(const QString &slotId) const { return m_states.value(slotId); }
    void markLoading(const QString &slotId) { set(slotId, { UrlReloadStatus::Loading, std::nullopt }); }
    void markIdle(const QString &slotId) { set(slotId, { UrlReloadStatus::Idle, std::nullopt }); }
    void markError(const QString &slotId, const QString &description)
    {
        set(slotId, { UrlReloadStatus::Error, description });
    }
Q_SIGNALS:
    void changed(const QString &slotId);

private:
    void set(const QString &slotId, UrlReloadState state);
    QHash<QString, UrlReloadState> m_states;
};

/// Reload requests of URL slots (the reload button).
class UrlSlotReloadRequestProvider : public SlotCounter {
    Q_OBJECT
public:
    explicit UrlSlotReloadRequestProvider(AppScope &) { }
    void request(const QString &slotId) { bump(slotId); }
};

/// The visible text of each URL slot's page, as its web stage last loaded it; memory only.
/// The stage writes it, the captions read it.
class SlotPageTextProvider : public QObject {
    Q_OBJECT
public:
    explicit SlotPageTextProvider(AppScope &) { }
    const QHash<QString, QString> &value() const { return m_value; }
    void setFor(const QString &slotId, const QString &text)
    {
        if (m_value.value(slotId) == text && m_value.contains(slotId))
            return;
        m_value.insert(slotId, text);
        Q_EMIT changed();
    }
Q_SIGNALS:
    void changed();

private:
    QHash<QString, QString> m_value;
};

} // namespace orvanta::app::stageview
