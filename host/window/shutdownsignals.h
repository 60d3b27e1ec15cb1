// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

namespace orvanta::host {

/// SIGTERM, SIGINT and SIGHUP (logout, shutdown, a terminal closing) become one signal on
/// the GUI thread, so the program can finish a recording and its saves before it ends. A
/// second one while that runs ends the program at once.
class ShutdownSignals : public QObject {
    Q_OBJECT
public:
    explicit ShutdownSignals(QObject *parent = nullptr);
    ~ShutdownSignals() override;

Q_SIGNALS:
    void received(int signalNumber);

private:
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace orvanta::host
