// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orvanta::app {

/// Which permissions are granted right now (the settings section's view).
class PermissionsSnapshot {
public:
    // Carries the three granted flags as one comparable value with no setters. Fields lets a
    // caller name each flag, as PermissionsBridge::queryAll does, so that three bools cannot be
    // swapped by position; a flag left out is false.
    struct Fields {
        bool screenRecording = false;
        bool microphone = false;
        bool speechRecognition = false;
    };
    PermissionsSnapshot() = default;
    explicit PermissionsSnapshot(Fields fields)
        : m_f(fields)
    {
    }

    bool screenRecording() const { return m_f.screenRecording; }
    bool microphone() const { return m_f.microphone; }
    bool speechRecognition() const { return m_f.speechRecognition; }

    // A flag added to Fields must be added here too, or snapshots that differ only in it compare
    // equal.
    friend bool operator==(const PermissionsSnapshot &a, const PermissionsSnapshot &b)
    {
        return a.m_f.screenRecording == b.m_f.screenRecording && a.m_f.microphone == b.m_f.microphone
            && a.m_f.speechRecognition == b.m_f.speechRecognition;
    }

private:
    Fields m_f;
};

} // namespace orvanta::app
