// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/application/settingsformnotifier.h"

#include "core/config/timestamp.h"
#include "core/errors/errors.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/theme/previewthemeprovider.h"
#include "features/settings/application/brandingupload.h"
#include "features/settings/application/settingsselection.h"
#include "features/settings/domain/configoperations.h"
#include "features/settings/domain/settingsrules.h"
#include "features/settings/domain/validation.h"

#include <QPointer>

#include <utility>

namespace orvanta::app::settings {

// Holds the editable configuration that stands between the saved one and the settings screen.
// updateWorking() replaces the working copy and marks it dirty; save() then merges the edit into
// the current saved configuration, and discard() returns to it. State changes pass through
// setState(), which feeds the theme preview before it emits changed. The validation provider
// listens to that signal and to the workspace selection to keep its error list current. Picked
// picture files are remembered so that a later save or discard can remove unused ones.
SettingsFormNotifier::SettingsFormNotifier(AppScope &scope)
    : SettingsFormNotifier(scope.get<AppConfigNotifier>(), scope.get<SettingsSelectedWorkspaceIdNotifier>(),
        &scope.get<PreviewThemeProvider>())
{
}

SettingsFormNotifier::SettingsFormNotifier(
    AppConfigNotifier &config, SettingsSelectedWorkspaceIdNotifier &selection, PreviewThemeProvider *preview)
    : m_config(config)
    , m_selection(selection)
    , m_preview(preview)
    , m_state { savedOrFirstRun(), false }
{
    connect(&m_config, &AppConfigNotifier::stateChanged, this, [this] {
        // Just a clean form follows the saved configuration, so edits are not overwritten. A state
        // without data, such as during loading, leaves the working copy as it is.
        if (!m_state.isDirty && m_config.state().hasData())
            setState({ *m_config.state().data(), false });
    });
    connect(&m_selection, &SettingsSelectedWorkspaceIdNotifier::changed, this, &SettingsFormNotifier::feedPreview);
    feedPreview();
}

SettingsFormNotifier::~SettingsFormNotifier()
{
    // Takes the form's input back, so the preview does not keep showing unsaved edits after the
    // form has gone.
    if (m_preview)
        m_preview->setSettingsInput(std::nullopt);
}

AppConfig SettingsFormNotifier::savedOrFirstRun() const
{
    const auto *saved = m_config.state().data();
    return saved ? *saved : AppConfig::firstRun();
}

void SettingsFormNotifier::updateWorking(const std::function<AppConfig(const AppConfig &)> &transform)
{
    AppConfig next = transform(m_state.working);
    if (next == m_state.working)
        return;
    // The base is the working copy before the first edit and is what save() compares against.
    // Going from A to B to C leaves it at A, and editing back to A still counts as dirty.
    if (!m_state.isDirty)
        m_base = m_state.working;
    setState({ std::move(next), true });
}

void SettingsFormNotifier::discard()
{
    const AppConfig saved = savedOrFirstRun();
    // std::exchange empties the list while handing it over, so a pick is offered for removal once.
    // The saved configuration is passed as both before and after, because discarding replaces no
    // saved picture.
    removeBrandingCopies(brandingCopiesToRemove(std::exchange(m_pickedCopies, {}), saved, saved));
    setState({ saved, false });
}

void SettingsFormNotifier::notePickedCopy(const QString &path)
{
    m_pickedCopies.append(path);
}

QCoro::Task<> SettingsFormNotifier::save()
{
    QPointer<SettingsFormNotifier> self(this);
    const Timestamp now = Timestamp::now().toUtc();
    // With nothing saved there is nothing to merge into, so the prepared working copy is written
    // directly.
    if (!m_config.state().hasData()) {
        const AppConfig result = prepareForSave(m_state.working, now);
        QCoro::Task<> write = m_config.save(result);
        co_await std::move(write);
        if (self)
            setState({ result, false });
        co_return;
    }
    // Everything is captured by value, because the function is handed to the config notifier and
    // must not depend on this form still existing when it runs.
    std::function<AppConfig(const AppConfig &)> merge
        = [base = m_base.value_or(m_state.working), working = m_state.working, selected = m_selection.value(),
              now](const AppConfig &current) {
              AppConfig merged = prepareForSave(mergeSettingsEdit(base, working, current), now);
              // An edit that was valid in the form can become invalid once combined with the
              // current configuration, so the merged result is checked as well. The exception
              // carries the first error, and the form stays dirty because the code after the wait
              // is not reached.
              const QList<ValidationError> errors = validate(merged, selected);
              if (!errors.isEmpty())
                  throw SettingsError::invalidAfterMerge(errors.first().field, errors.first().message);
              return merged;
          };
    const AppConfig before = m_base.value_or(m_state.working);
    QCoro::Task<AppConfig> write = m_config.update(std::move(merge));
    const AppConfig result = co_await std::move(write);
    // If the form went away during the write, the configuration is still saved; just the clean-up
    // and the state change are skipped.
    if (!self)
        co_return;
    // Pictures this save replaced, and picks it did not keep, unless a workspace uses them.
    removeBrandingCopies(brandingCopiesToRemove(std::exchange(m_pickedCopies, {}), before, result));
    setState({ result, false });
}

void SettingsFormNotifier::setState(SettingsFormState state)
{
    // Stops repeated notifications when the same configuration arrives twice, for example from
    // save() and from the config's stateChanged.
    if (state == m_state)
        return;
    m_state = std::move(state);
    // Fed before the signal, so listeners to changed find the preview in step with the form.
    feedPreview();
    Q_EMIT changed();
}

void SettingsFormNotifier::feedPreview()
{
    // The second constructor accepts a null preview, in which case the form works without one.
    if (m_preview)
        m_preview->setSettingsInput(SettingsPreviewInput { m_state.working, m_state.isDirty, m_selection.value() });
}

ValidationErrorsProvider::ValidationErrorsProvider(AppScope &scope)
    : ValidationErrorsProvider(scope.get<SettingsFormNotifier>(), scope.get<SettingsSelectedWorkspaceIdNotifier>())
{
}

ValidationErrorsProvider::ValidationErrorsProvider(
    SettingsFormNotifier &form, SettingsSelectedWorkspaceIdNotifier &selection)
    : m_form(form)
    , m_selection(selection)
{
    connect(&m_form, &SettingsFormNotifier::changed, this, &ValidationErrorsProvider::recompute);
    connect(&m_selection, &SettingsSelectedWorkspaceIdNotifier::changed, this, &ValidationErrorsProvider::recompute);
    // Set directly rather than through recompute(), as nothing can be connected to changed yet.
    m_value = validate(m_form.working(), m_selection.value());
}

void ValidationErrorsProvider::recompute()
{
    QList<ValidationError> next = validate(m_form.working(), m_selection.value());
    // Edits that leave the errors as they were, such as typing in a field that stays valid, emit
    // nothing.
    if (next == m_value)
        return;
    m_value = std::move(next);
    Q_EMIT changed();
}

} // namespace orvanta::app::settings
