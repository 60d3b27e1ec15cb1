// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/onboarding/application/onboardingnotifier.h"

#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"

namespace orvanta::app {

namespace {

// Holds the first-run flow's step and draft as one state value. Step changes go through moveTo,
// which logs them and keeps the draft; draft edits go through updateDraft, which keeps the step.
// Both end in setState, the single place that replaces the state and emits stateChanged. Whether a
// step may be left is not checked here; canAdvance holds that rule.
const TaggedLogger &log()
{
    static const TaggedLogger logger(QStringLiteral("OnboardingNotifier"), lcOnboarding());
    return logger;
}

} // namespace

OnboardingNotifier::OnboardingNotifier(AppScope &) { }

void OnboardingNotifier::next()
{
    // On the completion step stepAfter gives completion again, so the move is logged but setState
    // sees an equal state and emits nothing.
    moveTo(stepAfter(m_state.step), "next");
}

void OnboardingNotifier::back()
{
    // Leaves before moveTo, so pressing back on the first step writes no log line.
    if (m_state.step == OnboardingStep::presenterIdentity)
        return;
    moveTo(stepBefore(m_state.step), "back");
}

void OnboardingNotifier::jumpTo()
{
    moveTo(OnboardingStep::workspace, "jumpTo");
}

void OnboardingNotifier::moveTo(OnboardingStep step, const char *operation)
{
    log().i(QLatin1String(operation) + QStringLiteral(": ") + stepName(m_state.step) + QStringLiteral(" → ")
        + stepName(step));
    setState({ step, m_state.draft });
}

void OnboardingNotifier::updateDraft(const std::function<OnboardingDraft(const OnboardingDraft &)> &transform)
{
    setState({ m_state.step, transform(m_state.draft) });
}

void OnboardingNotifier::setPresenterDisplayName(const QString &text)
{
    // Capturing by reference is enough because updateDraft runs the transform before it returns. "
    // Ann " is stored as "Ann"; blank text sets the field to none.
    updateDraft([&](const OnboardingDraft &d) {
        return d.copyWith({ .presenterDisplayName = [&] { return trimmedOrNone(text); } });
    });
}

void OnboardingNotifier::setPresenterTitle(const QString &text)
{
    updateDraft([&](const OnboardingDraft &d) {
        return d.copyWith({ .presenterTitle = [&] { return trimmedOrNone(text); } });
    });
}

void OnboardingNotifier::setWorkspaceName(const QString &text)
{
    updateDraft(
        [&](const OnboardingDraft &d) { return d.copyWith({ .workspaceName = [&] { return trimmedOrNone(text); } }); });
}

void OnboardingNotifier::setThemePreset(const QString &key)
{
    updateDraft([&](const OnboardingDraft &d) {
        return d.copyWith({ .themePresetName = [&] { return std::optional<QString>(key); } });
    });
}

QString OnboardingNotifier::stepNameText() const
{
    return stepName(m_state.step);
}

QString OnboardingNotifier::storageFolderPath() const
{
    const auto &bookmark = m_state.draft.storageFolderBookmark();
    return bookmark ? bookmark->resolvedPath() : QString();
}

void OnboardingNotifier::setState(OnboardingState state)
{
    // Storing the same text again therefore causes no signal.
    if (state == m_state)
        return;
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

} // namespace orvanta::app
