// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QQuickView>

#include <functional>

namespace orvanta::host {

/// The application's one window. Closing it quits the application, after the
/// application has had its say (see setCloseHandler).
class MainWindow : public QQuickView {
    Q_OBJECT
public:
    static constexpr QSize kInitialSize{1440, 900};
    static constexpr QSize kMinimumSize{960, 600};

    /// sinceStart: started when the process began, for the first-frame log line.
    explicit MainWindow(QElapsedTimer sinceStart = {});

    /// Asked when the user closes the window; true when it takes over (the window stays
    /// until allowClose), false to close at once.
    void setCloseHandler(std::function<bool()> handler) { m_closeHandler = std::move(handler); }
    /// From now on the window closes without asking.
    void allowClose() { m_closeAllowed = true; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::function<bool()> m_closeHandler;
    bool m_closeAllowed = false;

Q_SIGNALS:
    void firstFrameShown();
};

} // namespace orvanta::host
