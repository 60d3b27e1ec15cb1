// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/application/settingsformnotifier.h"

#include "core/config/timestamp.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/theme/previewthemeprovider.h"
#include "features/settings/application/settingsselection.h"
#include "features/settings/domain/configoperations.h"

#include <QPointer>

namespace orvanta::app::settings {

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
        if (!m_state.isDirty && m_config.state().hasData())
            setState({ *m_config.state().data(), false });
    });
    connect(&m_selection, &SettingsSelectedWorkspaceIdNotifier::changed, this, &SettingsFormNotifier::feedPreview);
    feedPreview();
}

SettingsFormNotifier::~SettingsFormNotifier()
{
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
    setState({ std::move(next), true });
}

void SettingsFormNotifier::discard()
{
    setState({ savedOrFirstRun(), false });
}

QCoro::Task<> SettingsFormNotifier::save()
{
    QPointer<SettingsFormNotifier> self(this);
    const AppConfig result = prepareForSave(m_state.working, Timestamp::now().toUtc());
    QCoro::Task<> write = m_config.save(result);
    co_await std::move(write);
    if (self)
        setState({ result, false });
}

void SettingsFormNotifier::setState(SettingsFormState state)
{
    if (state == m_state)
        return;
    m_state = std::move(state);
    feedPreview();
    Q_EMIT changed();
}

void SettingsFormNotifier::feedPreview()
{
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
    m_value = validate(m_form.working(), m_selection.value());
}

void ValidationErrorsProvider::recompute()
{
    QList<ValidationError> next = validate(m_form.working(), m_selection.value());
    if (next == m_value)
        return;
    m_value = std::move(next);
    Q_EMIT changed();
}

} // namespace orvanta::app::settings
