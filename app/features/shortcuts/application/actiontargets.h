// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

namespace orvanta::app {

class AppScope;

/// What the actions reach beyond the recording state. Each method is the whole effect of
/// its action after the suppression check; the screens that own the targets (settings,
/// workspace dialog, slot selection, sidebar, webcam) provide the implementation. Each does
/// nothing when its target is missing.
class ActionTargets {
public:
    virtual ~ActionTargets() = default;
    /// Selects the slot at a 1-based position of the active workspace's slot list.
    virtual void switchToSlot(int position) = 0;
    /// Pushes the settings screen on the root navigator, if it exists.
    virtual void openSettings() = 0;
    /// Moves the sidebar to its next state.
    virtual void cycleSidebar() = 0;
    /// Shows the add-workspace dialog from the root navigator, if it exists.
    virtual void showAddWorkspaceDialog() = 0;
    /// Captures the camera picture and toggles the full-stage webcam.
    virtual void toggleWebcamFullstage() = 0;

    /// The scope's targets: those not built yet do nothing.
    static ActionTargets *create(AppScope &scope);

    /// A feature above the shortcuts (the sidebar) registers the effect it owns; an empty
    /// function unregisters it. The scope's targets call it from cycleSidebar().
    void setSidebarCycler(std::function<void()> cycler) { m_sidebarCycler = std::move(cycler); }
    /// The settings feature registers how the settings screen opens (openSettings()).
    void setSettingsOpener(std::function<void()> opener) { m_settingsOpener = std::move(opener); }
    /// The settings feature registers how the add-workspace dialog opens
    /// (showAddWorkspaceDialog()).
    void setAddWorkspaceOpener(std::function<void()> opener) { m_addWorkspaceOpener = std::move(opener); }
    /// The presenter screen registers the full-stage webcam toggle while it exists.
    void setWebcamFullstageToggler(std::function<void()> toggler) { m_fullstageToggler = std::move(toggler); }

protected:
    void runSidebarCycler() const
    {
        if (m_sidebarCycler)
            m_sidebarCycler();
    }
    void runSettingsOpener() const
    {
        if (m_settingsOpener)
            m_settingsOpener();
    }
    void runAddWorkspaceOpener() const
    {
        if (m_addWorkspaceOpener)
            m_addWorkspaceOpener();
    }
    void runWebcamFullstageToggler() const
    {
        if (m_fullstageToggler)
            m_fullstageToggler();
    }

private:
    std::function<void()> m_sidebarCycler;
    std::function<void()> m_settingsOpener;
    std::function<void()> m_addWorkspaceOpener;
    std::function<void()> m_fullstageToggler;
};

} // namespace orvanta::app
