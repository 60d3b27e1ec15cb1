// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/shortcuts/application/actiontargets.h"

#include "core/state/appscope.h"
#include "features/slots/application/slotlistproviders.h"
#include "features/slots/application/slotselection.h"

namespace orvanta::app {

namespace {

// The sidebar registers its cycle step, the settings feature its screen and the
// add-workspace dialog, the presenter screen its full-stage toggle.
class ScopeActionTargets final : public ActionTargets {
public:
    explicit ScopeActionTargets(AppScope &scope)
        : m_scope(scope)
    {
    }

    void switchToSlot(int position) override
    {
        // The active workspace's slots in display order; empty without a workspace.
        const SlotList &slotItems = m_scope.get<SlotsProvider>().value();
        if (position < 1 || position > slotItems.size())
            return;
        m_scope.get<UserSelectedSlotIdProvider>().set(slotItems.at(position - 1).id());
    }
    void openSettings() override { runSettingsOpener(); }
    void cycleSidebar() override { runSidebarCycler(); }
    void showAddWorkspaceDialog() override { runAddWorkspaceOpener(); }
    void toggleWebcamFullstage() override { runWebcamFullstageToggler(); }

private:
    AppScope &m_scope;
};

} // namespace

ActionTargets *ActionTargets::create(AppScope &scope)
{
    return new ScopeActionTargets(scope);
}

} // namespace orvanta::app
