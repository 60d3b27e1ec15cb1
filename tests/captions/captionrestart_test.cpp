// SPDX-License-Identifier: GPL-3.0-or-later
// The caption chunking against the real recogniser: a new recognition run after a
// final result restarts the transcript, and the chunking follows.
#include "support/eventloop.h"
#include "support/virtualmic.h"

#include "features/captions/application/captioncontroller.h"
#include "features/captions/data/nativespeech.h"
#include "speech/speechrecognizer.h"
#include "speech/wavfileinput.h"
#include "window/hostchannels.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using orvanta::app::CaptionController;
using orvanta::app::NativeSpeech;
using orvanta::host::HostChannels;
using orvanta::host::WavFileInput;
using orvanta::test::VirtualMic;
using orvanta::test::waitUntil;
using orvanta::test::wordRecall;
using orvanta::test::wordsOf;

TEST(CaptionsWithTheRecogniser, ANewRunResetsTheChunkingAndShowsOnlyItsOwnWords)
{
    const QString first = QStringLiteral("Good morning everyone and thank you for joining this call.");
    const QString second = QStringLiteral("Let us look at the numbers on the next page.");
    QTemporaryDir dir;
    const QString wav = dir.filePath("two.wav");
    ASSERT_TRUE(VirtualMic::makeSpeech(wav, { first, second }));

    orvanta::channel::Messenger messenger;
    HostChannels::Devices devices;
    devices.speechAudio = std::make_unique<WavFileInput>(wav, 1.0);
    HostChannels channels(messenger.host(), nullptr, std::move(devices));
    auto &input = static_cast<WavFileInput &>(channels.speechRecognizer().audioInput());
    NativeSpeech speech(messenger.app());
    CaptionController captions(speech);

    int finals = 0;
    QObject::connect(&channels.speechRecognizer(), &orvanta::host::SpeechRecognizer::runFinished, [&] {
        // The chunk timer ticks every 3 s; commit at the end of the run too, so the
        // first run is surely committed when the second one begins.
        if (++finals == 1)
            QMetaObject::invokeMethod(
                &messenger, [&] { captions.commitChunk(); }, Qt::QueuedConnection);
    });
    qsizetype committedBefore = 0;
    QString afterReset;
    QString transcriptAtReset;
    QObject::connect(&captions, &CaptionController::chunksChanged, [&] {
        const qsizetype committed = captions.chunker().committedLength();
        if (committedBefore > 0 && committed == 0 && afterReset.isEmpty()) {
            afterReset = captions.currentChunk();
            transcriptAtReset = captions.chunker().lastTranscript();
        }
        committedBefore = committed;
    });

    captions.toggle();
    ASSERT_TRUE(waitUntil([&] { return captions.captionsOn(); }));
    ASSERT_TRUE(waitUntil([&] { return finals >= 2; }, 30000));
    orvanta::test::drainEvents();
    ASSERT_FALSE(afterReset.isEmpty()) << "the chunking never reset";
    // The first chunk of the new run is its whole transcript, nothing cut off.
    EXPECT_EQ(afterReset, transcriptAtReset.trimmed());
    // And at the end the bottom line is the second sentence, uncommitted or committed.
    const QString last = captions.currentChunk().isEmpty() ? captions.previousChunk() : captions.currentChunk();
    EXPECT_GE(wordRecall(wordsOf(last), wordsOf(second)), 0.5) << last.toStdString();
    EXPECT_TRUE(input.starts() == 1);
}
