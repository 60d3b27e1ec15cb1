// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/captions/domain/captionchunker.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

using orvanta::app::CaptionChunker;
using orvanta::app::captionLocaleLabel;

namespace {

// An empty tag for the timer tick. As a type of its own it can't be confused with an empty
// transcript, which is a step with its own case below.
struct Commit { };
using Step = std::variant<const char *, Commit>; // a transcript, or a timer tick

struct ChunkCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *name;
    std::vector<Step> steps;
    const char *current;
    const char *previous;
    // How many characters of the running transcript have already moved up. After "hello world"
    // that is 11; after "hello world how are you" is committed too it is 23, the whole length and
    // not just the 12 added.
    qsizetype committed;
};

class Chunking : public ::testing::TestWithParam<ChunkCase> { };

} // namespace

// The whole script is replayed before anything is checked, so a case pins down only the final
// state. To test a state in between, add a case that ends there.
TEST_P(Chunking, LinesFollowTheTranscriptAndTheTimer)
{
    const ChunkCase &c = GetParam();
    CaptionChunker chunker;
    chunker.restart();
    for (const Step &step : c.steps) {
        if (const auto *text = std::get_if<const char *>(&step))
            chunker.onTranscript(QString::fromUtf8(*text));
        else
            chunker.commit();
    }
    EXPECT_EQ(chunker.currentChunk(), QString::fromUtf8(c.current));
    EXPECT_EQ(chunker.previousChunk(), QString::fromUtf8(c.previous));
    EXPECT_EQ(chunker.committedLength(), c.committed);
}

// In the as-long case "so what is up" has 13 characters, not fewer than the 11 committed, so "so
// what is " is skipped and "up" remains. "so" has 2 and the empty transcript 0, both below 11,
// which drops the committed length to 0.
INSTANTIATE_TEST_SUITE_P(Cases, Chunking,
    ::testing::Values(ChunkCase { "first_words", { "hello", "hello world" }, "hello world", "", 0 },
        ChunkCase { "silence_moves_the_chunk_up", { "hello world", Commit {} }, "", "hello world", 11 },
        ChunkCase { "silence_keeps_the_previous_chunk", { "hello world", Commit {}, Commit {}, Commit {} }, "",
            "hello world", 11 },
        ChunkCase { "growth_after_a_commit", { "hello world", Commit {}, "hello world how are you" }, "how are you",
            "hello world", 11 },
        ChunkCase { "second_commit", { "hello world", Commit {}, "hello world how are you", Commit {} }, "",
            "how are you", 23 },
        ChunkCase { "new_run_shorter_than_committed", { "hello world", Commit {}, "so" }, "so", "hello world", 0 },
        // A new run whose first transcript is already as long as the committed part is
        // taken for the old run going on: only its text past that length shows.
        ChunkCase {
            "new_run_as_long_as_committed", { "hello world", Commit {}, "so what is up" }, "up", "hello world", 11 },
        ChunkCase { "nothing_to_commit", { Commit {} }, "", "", 0 },
        ChunkCase { "white_space_trimmed", { "  hello  " }, "hello", "", 0 },
        ChunkCase { "empty_transcript_after_commit", { "hello world", Commit {}, "" }, "", "hello world", 0 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Chunking, RestartForgetsTheTranscriptButKeepsTheLines)
{
    CaptionChunker chunker;
    chunker.onTranscript("hello world");
    chunker.commit();
    // Leaves uncommitted text behind the committed 11 characters, so restart has both a length and
    // a transcript to forget.
    chunker.onTranscript("hello world again");
    chunker.restart();
    EXPECT_EQ(chunker.committedLength(), 0);
    EXPECT_EQ(chunker.lastTranscript(), "");
    EXPECT_EQ(chunker.previousChunk(), "hello world");
    chunker.clearLines();
    EXPECT_EQ(chunker.currentChunk(), "");
    EXPECT_EQ(chunker.previousChunk(), "");
}

TEST(CaptionLocaleLabel, PartBeforeTheFirstDashInUpperCase)
{
    // "zh-Hant-TW" is cut at its first dash, and "de" without one is taken whole. Where nothing
    // stands before the dash, as in "" and "-US", the label is a long dash.
    const std::pair<const char *, const char *> cases[]
        = { { "en-US", "EN" }, { "hu-HU", "HU" }, { "de", "DE" }, { "zh-Hant-TW", "ZH" }, { "", "—" }, { "-US", "—" } };
    for (auto [locale, label] : cases)
        EXPECT_EQ(captionLocaleLabel(QString::fromUtf8(locale)), QString::fromUtf8(label)) << locale;
}
