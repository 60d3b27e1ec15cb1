// SPDX-License-Identifier: GPL-3.0-or-later
// Helper of the one-instance tests: a launch as the host makes it, without the window.
// Arguments: the data folder. Prints "primary", "handed over" or "not responding"; as the
// primary it prints "activated" for each second launch and reads commands on stdin:
// "hang <ms>" blocks its GUI thread, "quit <ms>" starts shutting down and exits <ms> later.
#include "instance/instanceguard.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <unistd.h>

using orvanta::host::InstanceGuard;

namespace {

void say(const char *line)
{
    std::puts(line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    InstanceGuard guard(QString::fromLocal8Bit(argv[1]));
    switch (guard.start()) {
    case InstanceGuard::Start::primary:
        break;
    case InstanceGuard::Start::handedOver:
        say("handed over");
        return 0;
    case InstanceGuard::Start::notResponding:
        std::fprintf(stderr, "%s\n", InstanceGuard::notRespondingMessage());
        say("not responding");
        return 1;
    }
    QCoreApplication app(argc, argv);
    guard.serve(&app, [] { say("activated"); });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray buffer;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char chunk[256];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        buffer.append(chunk, n);
        while (buffer.contains('\n')) {
            const QByteArray line = buffer.left(buffer.indexOf('\n'));
            buffer.remove(0, line.size() + 1);
            const QList<QByteArray> words = line.split(' ');
            const unsigned long ms = words.size() > 1 ? words[1].toULong() : 0;
            if (words[0] == "hang") {
                say("hanging");
                QThread::msleep(ms);
            } else if (words[0] == "quit") {
                guard.stopAnswering();
                say("closing");
                // What a slow shutdown looks like to the next launch: the lock is still held.
                QThread::msleep(ms);
                app.quit();
            }
        }
    });
    say("primary");
    return app.exec();
}
