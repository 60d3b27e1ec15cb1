// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "web/webrequestrules.h"

#include <QHash>
#include <QWebEngineUrlRequestInterceptor>

class QQuickWebEngineProfile;

namespace orvanta::host {

/// Keeps web content to what the user granted: every request of the web engine passes
/// allowWebRequest against the grants of the pages on screen.
/// Installed on the engine's profile when the first page is about to show, so the
/// engine is not loaded for a presenter who never shows a web page.
class WebContentGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    explicit WebContentGuard(QObject *parent = nullptr);
    ~WebContentGuard() override;

    /// Puts this guard in front of profile (once; later calls do nothing).
    void install(QQuickWebEngineProfile *profile);
    bool installed() const { return m_profile != nullptr; }

    /// A page with this grant is about to show; the id ends it.
    int addGrant(PageGrant grant);
    void removeGrant(int id);
    QList<PageGrant> grants() const { return m_grants.values(); }

    /// Requests refused so far (tests and the log's summary).
    int refusedCount() const { return m_refused; }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    QQuickWebEngineProfile *m_profile = nullptr;
    QHash<int, PageGrant> m_grants;
    int m_nextId = 1;
    int m_refused = 0;
};

} // namespace orvanta::host
