// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/shortcuts/application/actiontargets.h"

namespace orvanta::test {

/// Action targets that count the header buttons' actions.
class CountingTargets : public app::ActionTargets {
public:
    void switchToSlot(int) override { }
    void openSettings() override { ++settingsOpened; }
    void cycleSidebar() override { ++sidebarCycles; }
    void showAddWorkspaceDialog() override { }
    void toggleWebcamFullstage() override { }
    int settingsOpened = 0;
    int sidebarCycles = 0;
};

} // namespace orvanta::test
