// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/shortcuts/application/actiontargets.h"

namespace orvanta::app {

namespace {

// Stands in until the settings screen, workspace dialog, slot selection, sidebar and
// webcam exist; they replace one method each.
class PendingActionTargets final : public ActionTargets {
public:
    void switchToSlot(int) override { }
    void openSettings() override { }
    void cycleSidebar() override { }
    void showAddWorkspaceDialog() override { }
    void toggleWebcamFullstage() override { }
};

} // namespace

ActionTargets *ActionTargets::create(AppScope &)
{
    return new PendingActionTargets;
}

} // namespace orvanta::app
