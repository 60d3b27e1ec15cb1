// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QObject;

namespace orvanta::host {

/// One running Orvanta per data folder. The first launch holds an flock on
/// <data folder>/orvanta.lock for its whole life (the kernel drops it when the process ends,
/// however it ends, so no lock goes stale) and answers on a local socket named after the
/// folder. A later launch that finds the lock taken asks the holder to show its window and
/// exits without one of its own.
///
/// Protocol on the socket: the new launch sends "activate\n"; the holder answers "ok\n" once
/// its window was raised on the GUI thread, or "closing\n" when it is shutting down (the new
/// launch then waits for the lock and starts normally).
class InstanceGuard {
public:
    enum class Start {
        primary, ///< this process holds the lock: start normally
        handedOver, ///< the running one raised its window: exit 0 without a window
        notResponding, ///< the running one did not answer in time: exit 1
    };
    struct Timing {
        /// How long a new launch waits for the running one's answer.
        std::chrono::milliseconds answer {2000};
        /// How long it waits for the lock of one that is shutting down.
        std::chrono::milliseconds shutdown {30000};
    };

    explicit InstanceGuard(QString dataFolder, Timing timing);
    explicit InstanceGuard(QString dataFolder);
    /// Stops answering, then releases the lock.
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard &) = delete;
    InstanceGuard &operator=(const InstanceGuard &) = delete;

    /// Takes the lock or hands over to its holder. Needs no application object, so it runs
    /// before anything else starts (no log rotated, no camera or web engine opened).
    Start start();

    /// From now on a second launch's request runs activate on context's thread (the GUI
    /// thread), and is answered after it; before this call requests are answered at once
    /// (the window is about to show anyway).
    void serve(QObject *context, std::function<void()> activate);

    /// The process is shutting down: requests are answered "closing" from now on, while the
    /// lock is kept until this object goes.
    void stopAnswering();

    /// What a launch prints when the running one does not answer.
    static const char *notRespondingMessage();

    /// The lock file and the socket name of a data folder.
    static QString lockPath(const QString &dataFolder);
    static QString socketName(const QString &dataFolder);

private:
    struct Server;

    QString m_folder;
    Timing m_timing;
    int m_lockFd = -1;
    std::shared_ptr<Server> m_server;
};

} // namespace orvanta::host
