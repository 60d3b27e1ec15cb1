// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/webcontentguard.h"

#include "common/logcategories.h"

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
    // Downloads need no guard of their own: the engine drops every download nobody
    // accepts, and nothing in the program accepts one.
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
