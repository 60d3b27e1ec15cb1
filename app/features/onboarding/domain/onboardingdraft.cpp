// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/onboarding/domain/onboardingdraft.h"

#include <QHashFunctions>

namespace orvanta::app {

namespace {

// Implements the draft as a value: copyWith() builds a new draft and leaves the source untouched,
// while equality and hashing run over the same eight fields. A field added to the draft belongs in
// copyWith(), operator== and qHash() alike. Left out of copyWith(), it would fall back to its
// default in each copy; left out of operator==, a change to it alone would count as no change.
template <typename T> T changed(const OnboardingDraft::Change<T> &change, const T &current)
{
    // Tests whether a function was given, not what it returns: no function keeps the current
    // value, one that returns none clears the field.
    return change ? change() : current;
}

} // namespace

OnboardingDraft OnboardingDraft::copyWith(const Changes &c) const
{
    return OnboardingDraft({
        .presenterDisplayName = changed(c.presenterDisplayName, m.presenterDisplayName),
        .presenterTitle = changed(c.presenterTitle, m.presenterTitle),
        .workspaceName = changed(c.workspaceName, m.workspaceName),
        .storageFolderBookmark = changed(c.storageFolderBookmark, m.storageFolderBookmark),
        .themePresetName = changed(c.themePresetName, m.themePresetName),
        .screenRecordingGrant = changed(c.screenRecordingGrant, m.screenRecordingGrant),
        .microphoneGrant = changed(c.microphoneGrant, m.microphoneGrant),
        .speechRecognitionGrant = changed(c.speechRecognitionGrant, m.speechRecognitionGrant),
    });
}

QString OnboardingDraft::presetKeyOrDefault() const
{
    // Only none falls back to the default; a stored key is returned as it is, without a check that
    // such a preset exists.
    return m.themePresetName.value_or(kOnboardingDefaultPreset);
}

bool operator==(const OnboardingDraft &a, const OnboardingDraft &b)
{
    return a.m.presenterDisplayName == b.m.presenterDisplayName && a.m.presenterTitle == b.m.presenterTitle
        && a.m.workspaceName == b.m.workspaceName && a.m.storageFolderBookmark == b.m.storageFolderBookmark
        && a.m.themePresetName == b.m.themePresetName && a.m.screenRecordingGrant == b.m.screenRecordingGrant
        && a.m.microphoneGrant == b.m.microphoneGrant && a.m.speechRecognitionGrant == b.m.speechRecognitionGrant;
}

std::size_t qHash(const OnboardingDraft &v, std::size_t seed)
{
    // None hashes to 0, and adding 1 keeps it apart from a text whose own hash is 0.
    const auto text = [](const std::optional<QString> &t) { return t ? ::qHash(*t) + 1 : 0; };
    QtPrivate::QHashCombine combine;
    seed = combine(seed, text(v.presenterDisplayName()));
    seed = combine(seed, text(v.presenterTitle()));
    seed = combine(seed, text(v.workspaceName()));
    seed = combine(seed, v.storageFolderBookmark() ? qHash(*v.storageFolderBookmark()) + 1 : 0);
    seed = combine(seed, text(v.themePresetName()));
    seed = combine(seed, int(v.screenRecordingGrant()));
    seed = combine(seed, int(v.microphoneGrant()));
    seed = combine(seed, int(v.speechRecognitionGrant()));
    return seed;
}

std::optional<QString> trimmedOrNone(const QString &text)
{
    // Only the ends are trimmed: " Ann Lee " becomes "Ann Lee" and "   " becomes none, so the
    // result is never an empty string.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

} // namespace orvanta::app
