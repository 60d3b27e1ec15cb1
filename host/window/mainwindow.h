// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QQuickView>

namespace orvanta::host {

/// The application's one window. Closing it quits the application.
class MainWindow : public QQuickView {
    Q_OBJECT
public:
    static constexpr QSize kInitialSize{1440, 900};
    static constexpr QSize kMinimumSize{960, 600};

    /// sinceStart: started when the process began, for the first-frame log line.
    explicit MainWindow(QElapsedTimer sinceStart = {});

Q_SIGNALS:
    void firstFrameShown();
};

} // namespace orvanta::host
