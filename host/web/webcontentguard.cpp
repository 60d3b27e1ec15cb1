// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/webcontentguard.h"

#include "window/logcategories.h"

#include <QWebEngineDownloadRequest>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

namespace orvanta::host {

WebContentGuard::WebContentGuard(QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent)
{
}

WebContentGuard::~WebContentGuard()
{
    if (m_profile)
        m_profile->setUrlRequestInterceptor(nullptr);
}

void WebContentGuard::install(QQuickWebEngineProfile *profile)
{
    if (m_profile || !profile)
        return;
    m_profile = profile;
    profile->setUrlRequestInterceptor(this);
    connect(profile, &QQuickWebEngineProfile::downloadRequested, this, [](QQuickWebEngineDownloadRequest *request) {
        // The Quick request type has no public header; it is a QWebEngineDownloadRequest,
        // its only base, so the pointer is the QObject's.
        auto *download = qobject_cast<QWebEngineDownloadRequest *>(reinterpret_cast<QObject *>(request));
        if (!download)
            return;
        qCInfo(lcWeb) << "Refused a download from a shown page:" << download->url().toDisplayString(QUrl::RemoveQuery);
        download->cancel();
    });
}

int WebContentGuard::addGrant(PageGrant grant)
{
    const int id = m_nextId++;
    m_grants.insert(id, std::move(grant));
    return id;
}

void WebContentGuard::removeGrant(int id)
{
    m_grants.remove(id);
}

void WebContentGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    const WebRequestFacts facts { info.requestUrl(), info.firstPartyUrl(), info.initiator() };
    if (allowWebRequest(facts, m_grants.values(), canonicalPathOnDisk))
        return;
    info.block(true);
    // A hostile page can ask thousands of times; the first few say enough.
    if (++m_refused <= 20)
        qCInfo(lcWeb) << "Refused a page's request for" << facts.requestUrl.toDisplayString(QUrl::RemoveQuery);
}

} // namespace orvanta::host
