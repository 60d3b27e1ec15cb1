// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/format/identitysource.h"

#include "core/state/appscope.h"
#include "core/state/derivedproviders.h"

#include <QJSEngine>

namespace orvanta::app {

namespace {

// Offers the active workspace and presenter identity to QML as read-only properties. The getters
// ask the providers on each call and cache nothing; the constructor forwards the providers' change
// signals, which makes bindings read again.
QVariant orNull(const std::optional<QString> &text)
{
    // A nullptr variant reaches QML as null, whereas an invalid QVariant would be undefined.
    return text ? QVariant(*text) : QVariant::fromValue(nullptr);
}

} // namespace

// Only references are kept, so both providers must outlive this object.
IdentitySource::IdentitySource(AppScope &scope)
    : m_workspace(scope.get<ActiveWorkspaceProvider>())
    , m_presenter(scope.get<GlobalPresenterIdentityProvider>())
{
    connect(&m_workspace, &ActiveWorkspaceProvider::changed, this, &IdentitySource::workspaceChanged);
    connect(&m_presenter, &GlobalPresenterIdentityProvider::changed, this, &IdentitySource::presenterChanged);
}

bool IdentitySource::hasWorkspace() const
{
    return m_workspace.workspace() != nullptr;
}

QString IdentitySource::workspaceName() const
{
    const Workspace *w = m_workspace.workspace();
    return w ? w->name() : QString();
}

QString IdentitySource::workspaceLogoPath() const
{
    const Workspace *w = m_workspace.workspace();
    // A missing workspace and a missing logo both give an empty path.
    return w && w->logoBookmark() ? w->logoBookmark()->resolvedPath() : QString();
}

QVariant IdentitySource::presenterDisplayName() const
{
    const auto &identity = m_presenter.value();
    // No identity and an identity without a name look the same to views.
    return identity ? orNull(identity->displayName()) : QVariant::fromValue(nullptr);
}

QVariant IdentitySource::presenterTitle() const
{
    const auto &identity = m_presenter.value();
    return identity ? orNull(identity->title()) : QVariant::fromValue(nullptr);
}

} // namespace orvanta::app
