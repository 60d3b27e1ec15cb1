// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/logcategories.h"

// Defines the logging categories declared in the header, one per host component; the quoted names
// are what logging rules match against.
Q_LOGGING_CATEGORY(lcWindow, "orvanta.window")
Q_LOGGING_CATEGORY(lcFileManager, "orvanta.filemanager")
Q_LOGGING_CATEGORY(lcRecorder, "orvanta.recorder")
Q_LOGGING_CATEGORY(lcWebcam, "orvanta.webcam")
Q_LOGGING_CATEGORY(lcWeb, "orvanta.web")
Q_LOGGING_CATEGORY(lcInstance, "orvanta.instance")
Q_LOGGING_CATEGORY(lcPower, "orvanta.power")
Q_LOGGING_CATEGORY(lcSpeech, "orvanta.speech")
