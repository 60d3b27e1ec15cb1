// SPDX-License-Identifier: GPL-3.0-or-later
#include "instance/instanceguard.h"

#include "common/logcategories.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orvanta::host {

namespace {

using Clock = std::chrono::steady_clock;

// Lets one process per data folder run and makes later launches hand over to it. An exclusive lock
// on a file decides who is primary; the primary then listens on a local socket from its own
// thread. A later launch that cannot get the lock connects, sends "activate" and acts on the
// answer: "ok" ends it, "closing" makes it wait for the lock. Requests pass from the socket thread
// to the GUI thread through a list guarded by a mutex. Call start() first, then serve(), and
// stopAnswering() when shutdown begins.
constexpr std::chrono::milliseconds kPollStep {50};
// The socket thread reads one client at a time, so this bounds how long a silent client can hold
// up the others.
constexpr int kRequestTimeoutMs = 1000;

// An abstract socket: no file to go stale after a crash, no path length to outgrow.
sockaddr_un socketAddress(const QString &name, socklen_t &length)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = name.toUtf8();
    // One byte of sun_path is kept for the leading zero; a longer name is cut.
    const std::size_t n = std::min<std::size_t>(std::size_t(bytes.size()), sizeof address.sun_path - 1);
    // The first byte stays zero from the initialisation, which is what marks the address as
    // abstract.
    std::memcpy(address.sun_path + 1, bytes.constData(), n);
    // The length must end with the name, since trailing zeros would count as part of an abstract
    // name. For a name of 45 bytes on Linux it is 2 + 1 + 45 = 48.
    length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n);
    return address;
}

void sendLine(int fd, const char *line)
{
    const std::size_t n = std::strlen(line);
    // MSG_NOSIGNAL keeps a peer that has already hung up from killing this process with SIGPIPE.
    [[maybe_unused]] const ssize_t sent = ::send(fd, line, n, MSG_NOSIGNAL);
}

/// One line (without the newline) read before the deadline; empty on end, error or timeout.
QByteArray readLine(int fd, Clock::time_point deadline)
{
    QByteArray line;
    // A line that reaches 64 bytes without a newline is given up and returned as empty.
    while (line.size() < 64) {
        // Recomputed for each byte, so a peer sending slowly cannot stretch the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return {};
        pollfd p {fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return {};
        char c = 0;
        const ssize_t got = ::recv(fd, &c, 1, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return {};
        if (c == '\n')
            return line;
        line += c;
    }
    return {};
}

bool tryLock(int fd)
{
    // The lock belongs to the open file, and the kernel drops it when the process ends, so a crash
    // leaves no stale lock behind.
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

} // namespace

// Shared by the socket thread in run() and the GUI thread. Whoever takes a descriptor out of
// pending must answer and close it.
struct InstanceGuard::Server {
    int listenFd = -1;
    int wake[2] = {-1, -1};
    std::thread thread;

    std::mutex mutex;
    bool closing = false;
    std::vector<int> pending; // requests waiting for the GUI thread
    QObject *receiver = nullptr;
    std::function<void()> activate;

    ~Server()
    {
        // The thread is not running when setting up the socket failed. Otherwise the byte in the
        // pipe ends its endless poll, and the join comes before the descriptors it uses are
        // closed.
        if (thread.joinable()) {
            [[maybe_unused]] const ssize_t n = ::write(wake[1], "x", 1);
            thread.join();
        }
        for (int fd : {listenFd, wake[0], wake[1]})
            if (fd >= 0)
                ::close(fd);
    }

    void run()
    {
        for (;;) {
            pollfd p[2] = {{listenFd, POLLIN, 0}, {wake[0], POLLIN, 0}};
            if (::poll(p, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            // Tested before accept4(), so shutdown goes ahead of a client that is waiting.
            if (p[1].revents)
                return;
            const int client = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            if (readLine(client, Clock::now() + std::chrono::milliseconds(kRequestTimeoutMs)) != "activate") {
                ::close(client);
                continue;
            }
            std::lock_guard lock(mutex);
            // Decided under the lock, so stopAnswering() cannot slip in between the test and the
            // push to pending.
            if (closing) {
                sendLine(client, "closing\n");
                ::close(client);
            } else if (!receiver) {
                // Before serve() there is nothing to activate yet; the second launch can still
                // end, as this process is already starting.
                sendLine(client, "ok\n");
                ::close(client);
            } else {
                pending.push_back(client);
                // Answered on the GUI thread, so "ok" also says that thread is alive.
                QMetaObject::invokeMethod(receiver, [this] { answerPending(); }, Qt::QueuedConnection);
            }
        }
    }

    void answerPending()
    {
        std::vector<int> clients;
        {
            // Only the swap is locked, so activate() and the sends do not hold up the socket
            // thread.
            std::lock_guard lock(mutex);
            clients.swap(pending);
        }
        // One call answers all that is waiting. With three requests queued, the first call
        // activates once and sends three answers, and the other two find the list empty.
        if (clients.empty())
            return;
        if (activate)
            activate();
        for (int fd : clients) {
            sendLine(fd, "ok\n");
            ::close(fd);
        }
    }

    void stopAnswering()
    {
        std::vector<int> clients;
        {
            std::lock_guard lock(mutex);
            // Set under the same lock as the swap, so no client can join pending afterwards. A
            // second call finds the list empty and does nothing more.
            closing = true;
            clients.swap(pending);
        }
        for (int fd : clients) {
            sendLine(fd, "closing\n");
            ::close(fd);
        }
    }
};

InstanceGuard::InstanceGuard(QString dataFolder, Timing timing) : m_folder(std::move(dataFolder)), m_timing(timing) {}

InstanceGuard::InstanceGuard(QString dataFolder) : InstanceGuard(std::move(dataFolder), Timing {}) {}

InstanceGuard::~InstanceGuard()
{
    if (m_server) {
        // The order matters: waiting clients are answered, the thread is joined so it can post
        // nothing more, and then the receiver is deleted, which also discards queued calls that
        // point to the server.
        m_server->stopAnswering();
        QObject *receiver = m_server->receiver;
        m_server.reset(); // joins the thread, closes the socket
        delete receiver;
    }
    // Last: the next launch may start as soon as the lock is free.
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

const char *InstanceGuard::notRespondingMessage()
{
    return "Orvanta is already running but not responding";
}

QString InstanceGuard::lockPath(const QString &dataFolder)
{
    return dataFolder + QStringLiteral("/orvanta.lock");
}

QString InstanceGuard::socketName(const QString &dataFolder)
{
    // Resolves symbolic links, so two routes to one folder give the same name. It is empty for a
    // folder that does not exist, and then the path is used as given.
    const QString canonical = QFileInfo(dataFolder).canonicalFilePath();
    const QByteArray hash = QCryptographicHash::hash((canonical.isEmpty() ? dataFolder : canonical).toUtf8(),
                                                     QCryptographicHash::Sha256)
                                .toHex()
                                .left(32);
    // Abstract names are shared between users, hence the user id. With 32 hash digits and the id
    // 1000 the name has 45 characters, well within the socket address.
    return QStringLiteral("orvanta-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

InstanceGuard::Start InstanceGuard::start()
{
    // Done before socketName() is called, so that the folder exists and its canonical path can be
    // found.
    if (!QDir().mkpath(m_folder)) {
        qCWarning(lcInstance).noquote() << "cannot create" << m_folder << "- running without the one-instance lock";
        return Start::primary;
    }
    const QString lockName = lockPath(m_folder);
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor and holding the
    // lock after this process has ended.
    m_lockFd = ::open(QFile::encodeName(lockName).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_lockFd < 0) {
        qCWarning(lcInstance).noquote() << "cannot open" << lockName << ":" << std::strerror(errno)
                                        << "- running without the one-instance lock";
        return Start::primary;
    }
    socklen_t length = 0;
    const sockaddr_un address = socketAddress(socketName(m_folder), length);

    // Runs with the lock held. If listening fails, the process is primary all the same, but
    // m_server stays empty and serve() does nothing.
    auto becomePrimary = [&] {
        auto server = std::make_shared<Server>();
        server->listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (server->listenFd < 0 || ::pipe2(server->wake, O_CLOEXEC) != 0
            || ::bind(server->listenFd, reinterpret_cast<const sockaddr *>(&address), length) != 0
            || ::listen(server->listenFd, 8) != 0) {
            qCWarning(lcInstance).noquote() << "cannot listen for a second launch:" << std::strerror(errno);
            return Start::primary;
        }
        // A plain pointer is enough, because the destructor of Server joins the thread before the
        // object is gone.
        Server *raw = server.get();
        server->thread = std::thread([raw] { raw->run(); });
        m_server = std::move(server);
        return Start::primary;
    };

    // One deadline covers all attempts, including the wait for an answer inside readLine().
    const auto deadline = Clock::now() + m_timing.answer;
    for (;;) {
        // Tried again on each round, so this launch takes over if the holder exits in the
        // meantime.
        if (tryLock(m_lockFd))
            return becomePrimary();
        // The holder is starting (no socket yet), running, shutting down or hung.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0) {
            sendLine(fd, "activate\n");
            const QByteArray answer = readLine(fd, deadline);
            ::close(fd);
            if (answer == "ok")
                return Start::handedOver;
            if (answer == "closing") {
                // Shutdown gets its own time limit, counted from the "closing" answer and not from
                // the start of the launch.
                const auto lockDeadline = Clock::now() + m_timing.shutdown;
                while (Clock::now() < lockDeadline) {
                    if (tryLock(m_lockFd))
                        return becomePrimary();
                    std::this_thread::sleep_for(kPollStep);
                }
                return Start::notResponding;
            }
            // No answer: on a timeout the loop ends below; a closed connection tries again.
        } else if (fd >= 0) {
            ::close(fd);
        }
        if (Clock::now() >= deadline)
            return Start::notResponding;
        std::this_thread::sleep_for(kPollStep);
    }
}

void InstanceGuard::serve(QObject *context, std::function<void()> activate)
{
    if (!m_server)
        return;
    // Created without a parent, as moveToThread() requires; the destructor of InstanceGuard
    // deletes it. Living on the context's thread makes the queued answerPending() run there.
    auto *receiver = new QObject;
    receiver->moveToThread(context->thread());
    std::lock_guard lock(m_server->mutex);
    m_server->receiver = receiver;
    m_server->activate = std::move(activate);
}

void InstanceGuard::stopAnswering()
{
    // Can be called well before destruction: the lock stays held, and new launches are told to
    // wait for it.
    if (m_server)
        m_server->stopAnswering();
}

} // namespace orvanta::host
