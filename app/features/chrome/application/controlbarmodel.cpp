// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/chrome/application/controlbarmodel.h"

#include "core/state/appscope.h"
#include "core/state/recordingstatenotifier.h"
#include "features/chrome/application/chromedrawernotifier.h"
#include "features/chrome/domain/controlbarcontent.h"
#include "features/shortcuts/application/shortcutactions.h"
#include "features/shortcuts/domain/shortcutdescriptor.h"

namespace orvanta::app::chrome {

namespace {

// Builds what the control bar's buttons show from the shared recording state and two local flags,
// and turns clicks into shortcut intents. The content is not cached: the getters build their maps
// on each read, and the single contentChanged signal makes bindings read them all again. Only the
// shortcut glyphs are kept, looked up once during construction. A click dispatches its intent
// first and then pins the drawer.
QString glyphOf(const Intent &intent)
{
    // Only the kind of intent (its index) is compared. The first match in list order wins; without
    // a match the glyph is empty and the tooltip shows no shortcut.
    for (const ShortcutDescriptor &d : allShortcuts())
        if (d.intent.index() == intent.index())
            return d.keystrokeGlyph();
    return {};
}

QVariantMap toMap(const ControlButtonContent &c)
{
    return { { QStringLiteral("icon"), c.icon }, { QStringLiteral("tooltip"), c.tooltip },
        { QStringLiteral("colorToken"), c.colorToken } };
}

} // namespace

ControlBarModel::ControlBarModel(QObject *parent)
    : ControlBarModel(AppScope::require(), parent)
{
}

ControlBarModel::ControlBarModel(AppScope &scope, QObject *parent)
    : QObject(parent)
    , m_state(scope.get<RecordingStateNotifier>())
    , m_actions(scope.get<ShortcutActions>())
    , m_drawer(scope.get<ChromeDrawerNotifier>())
    , m_toggleGlyph(glyphOf(ToggleRecordingIntent {}))
    , m_stopGlyph(glyphOf(StopRecordingIntent {}))
{
    connect(&m_state, &RecordingStateNotifier::changed, this, &ControlBarModel::contentChanged);
    // record() also reads finishingPrevious(), so a pending-start change refreshes the content
    // even when the state value stays the same.
    connect(&m_state, &RecordingStateNotifier::startPendingChanged, this, &ControlBarModel::contentChanged);
}

void ControlBarModel::setWebcamShown(bool shown)
{
    // Stopping on an equal value keeps a QML binding that writes back from emitting over and over.
    if (shown == m_webcamShown)
        return;
    m_webcamShown = shown;
    Q_EMIT contentChanged();
}

void ControlBarModel::setMicrophoneMuted(bool muted)
{
    if (muted == m_microphoneMuted)
        return;
    m_microphoneMuted = muted;
    Q_EMIT contentChanged();
}

bool ControlBarModel::recording() const
{
    return m_state.value() == RecState::recording;
}

bool ControlBarModel::recordingOrPaused() const
{
    return m_state.value() != RecState::idle;
}

QVariantMap ControlBarModel::record() const
{
    return toMap(recordButtonContent(m_state.value(), m_toggleGlyph, m_state.finishingPrevious()));
}

QVariantMap ControlBarModel::stop() const
{
    const auto content = stopButtonContent(m_state.value(), m_stopGlyph);
    // No content becomes an empty map, which carries no icon key.
    return content ? toMap(*content) : QVariantMap();
}

QVariantMap ControlBarModel::webcam() const
{
    return toMap(webcamButtonContent(m_webcamShown));
}

QVariantMap ControlBarModel::microphone() const
{
    return toMap(microphoneButtonContent(m_microphoneMuted));
}

void ControlBarModel::toggleRecording()
{
    m_actions.dispatch(ToggleRecordingIntent {});
    // The outcome of the dispatch is not checked, so the drawer is pinned even if the action was
    // suppressed.
    m_drawer.pinAfterClick();
}

void ControlBarModel::stopRecording()
{
    m_actions.dispatch(StopRecordingIntent {});
    m_drawer.pinAfterClick();
}

void ControlBarModel::buttonUsed()
{
    m_drawer.pinAfterClick();
}

double ControlBarModel::ghostOpacity(bool recordingOrPaused, bool hovered)
{
    // The chrome:: qualifier selects the free function; the bare name would find this static
    // member and recurse without end.
    return chrome::ghostOpacity(recordingOrPaused, hovered);
}

} // namespace orvanta::app::chrome
