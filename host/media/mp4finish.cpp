// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/mp4finish.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace orvanta::host {

namespace {

// Turns a fragmented MP4 into a regular one without moving its media data.
// finishFragmentedMp4InPlace scans the top-level boxes, parses the old index and the fragment
// headers into Box trees and hands them to finalBoxes. That gathers the samples per Track,
// rebuilds the sample tables and edit lists, and adds captions and chapters. The result is
// appended and flushed first; only then are the old index and fragment headers relabelled as free
// space, so this order must stay. A ParseError becomes the returned text before anything in the
// file has changed.
constexpr std::int64_t kAudioRate = 48'000;

// Thrown by the parsing helpers and caught in finishFragmentedMp4InPlace, which puts the text
// after the file's path.
struct ParseError {
    QString text;
};

// Packs the letters with the first one highest, as a big-endian read of the type field gives them:
// "moov" becomes 0x6d6f6f76. The array length of 5 (four letters and the terminator) makes the
// compiler refuse a code of another length.
std::uint32_t fourcc(const char (&s)[5])
{
    return std::uint32_t(std::uint8_t(s[0])) << 24 | std::uint32_t(std::uint8_t(s[1])) << 16
        | std::uint32_t(std::uint8_t(s[2])) << 8 | std::uint32_t(std::uint8_t(s[3]));
}

/// Big-endian reading of a box's payload; running past its end is a parse error.
class Reader {
public:
    // Keeps only the pointer, so the bytes must outlive the reader.
    Reader(const char *data, std::int64_t size) : m_data(data), m_size(size) {}
    explicit Reader(const QByteArray &bytes) : Reader(bytes.constData(), bytes.size()) {}

    // Takes 1 to 8 bytes, the highest first: 00 00 01 02 reads as 258. The length is checked
    // before the first byte is taken, so a failed read leaves the position alone.
    std::uint64_t read(int bytes)
    {
        if (m_pos + bytes > m_size)
            throw ParseError { QStringLiteral("a box ends early") };
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | std::uint8_t(m_data[m_pos++]);
        return value;
    }
    std::uint32_t u32() { return std::uint32_t(read(4)); }
    std::uint64_t u64() { return read(8); }
    std::uint8_t u8() { return std::uint8_t(read(1)); }
    void skip(std::int64_t bytes)
    {
        if (m_pos + bytes > m_size)
            throw ParseError { QStringLiteral("a box ends early") };
        m_pos += bytes;
    }
    std::int64_t pos() const { return m_pos; }
    std::int64_t left() const { return m_size - m_pos; }
    const char *here() const { return m_data + m_pos; }

private:
    const char *m_data;
    std::int64_t m_size;
    std::int64_t m_pos = 0;
};

class Writer {
public:
    void u8(std::uint8_t v) { m_bytes.append(char(v)); }
    void u16(std::uint16_t v) { put(v, 2); }
    void u32(std::uint32_t v) { put(v, 4); }
    void u64(std::uint64_t v) { put(v, 8); }
    void bytes(const QByteArray &b) { m_bytes.append(b); }
    // Version in the top byte, flags in the lower 24 bits: version 1 with flags 2 gives
    // 0x01000002.
    void fullHeader(int version, std::uint32_t flags) { u32(std::uint32_t(version) << 24 | (flags & 0xffffff)); }
    // Leaves the writer empty, so that one Writer can build several payloads in turn. A payload
    // not taken would end up in front of the next one.
    QByteArray take() { return std::exchange(m_bytes, {}); }

private:
    void put(std::uint64_t v, int n)
    {
        for (int i = n - 1; i >= 0; --i)
            m_bytes.append(char((v >> (8 * i)) & 0xff));
    }
    QByteArray m_bytes;
};

/// A box of the index: containers keep their children, the others their payload.
struct Box {
    std::uint32_t type = 0;
    QByteArray payload;
    std::vector<Box> children;
    // Decides which of the two fields serialize() writes; the other one is ignored.
    bool container = false;

    // The first direct child of that type, or null. The pointer goes into the children vector, so
    // inserting or removing a sibling makes it invalid.
    Box *child(std::uint32_t t)
    {
        for (Box &b : children)
            if (b.type == t)
                return &b;
        return nullptr;
    }
    void remove(std::uint32_t t)
    {
        children.erase(std::remove_if(children.begin(), children.end(), [t](const Box &b) { return b.type == t; }),
            children.end());
    }
    QByteArray serialize() const
    {
        // Sizes are worked out from the inside out: each child is serialized first, then the
        // parent adds its own 8 header bytes. A 12-byte payload gives a box of size 20. The size
        // field has 32 bits here.
        QByteArray body;
        if (container)
            for (const Box &b : children)
                body += b.serialize();
        else
            body = payload;
        Writer w;
        w.u32(std::uint32_t(body.size() + 8));
        w.u32(type);
        w.bytes(body);
        return w.take();
    }
};

bool isContainer(std::uint32_t type)
{
    // Only boxes whose payload is nothing but child boxes belong here. stsd and dref have fields
    // before their children, so they are kept as raw payload and written back byte for byte.
    static const std::uint32_t containers[]
        = { fourcc("moov"), fourcc("trak"), fourcc("mdia"), fourcc("minf"), fourcc("stbl"), fourcc("mvex"),
              fourcc("edts"), fourcc("udta"), fourcc("dinf"), fourcc("moof"), fourcc("traf") };
    return std::find(std::begin(containers), std::end(containers), type) != std::end(containers);
}

std::vector<Box> parseBoxes(const char *data, std::int64_t size)
{
    std::vector<Box> boxes;
    Reader r(data, size);
    // Fewer than 8 bytes cannot hold a box header; such a rest is dropped.
    while (r.left() >= 8) {
        const std::int64_t start = r.pos();
        std::uint64_t boxSize = r.u32();
        Box box;
        box.type = r.u32();
        // Size 1 means that a 64-bit size follows the type, size 0 that the box reaches to the end
        // of its parent.
        if (boxSize == 1)
            boxSize = r.u64();
        else if (boxSize == 0)
            boxSize = std::uint64_t(size - start);
        // 8 bytes, or 16 with the 64-bit size. The box size counts its header too, so a smaller
        // value is invalid.
        const std::int64_t header = r.pos() - start;
        if (boxSize < std::uint64_t(header) || std::int64_t(boxSize) > size - start)
            throw ParseError { QStringLiteral("a box inside the index has a bad size") };
        const std::int64_t body = std::int64_t(boxSize) - header;
        box.container = isContainer(box.type);
        // The recursion is given the body alone, so a child cannot reach past its parent's end.
        if (box.container)
            box.children = parseBoxes(r.here(), body);
        else
            box.payload = QByteArray(r.here(), body);
        r.skip(body);
        boxes.push_back(std::move(box));
    }
    return boxes;
}

/// One track's samples, gathered from the fragments.
struct Track {
    std::uint32_t id = 0;
    std::uint32_t timescale = 0;
    bool audio = false;
    // trex defaults
    std::uint32_t defaultDuration = 0;
    std::uint32_t defaultSize = 0;
    std::uint32_t defaultFlags = 0;

    // sizes and durations hold one entry per sample in decoding order, and chunks covers the same
    // samples in the same order. A sample added to one must be added to the others.
    std::vector<std::uint32_t> sizes;
    std::vector<std::uint32_t> durations;
    // One entry per sample for tracks read from fragments, but empty for the captions' track, so
    // code that takes the front or back checks for empty first.
    std::vector<std::int32_t> compositionOffsets;
    std::vector<std::uint32_t> syncSamples; // 1-based
    struct Chunk {
        std::uint64_t offset;
        std::uint32_t samples;
    };
    std::vector<Chunk> chunks;
    // Set once firstDecodeTime is known, from the first tfdt or, failing that, as zero with the
    // first run of samples.
    bool started = false;
    std::int64_t firstDecodeTime = 0;
    // Where the next sample would start. totalDuration() is derived from it, so code that
    // lengthens a sample must move it as well.
    std::int64_t nextDecodeTime = 0;

    std::int64_t totalDuration() const { return nextDecodeTime - firstDecodeTime; }
};

// The recording ends at the stop, not one frame after the last change: the last frame's
// length reaches it. end is on the recording's timeline in the track's timescale.
void extendLastFrameTo(Track &t, std::int64_t end)
{
    if (t.durations.empty())
        return;
    // With reordered frames the first sample is shown later than it is decoded; times on the
    // recording's timeline count from that moment.
    const std::int64_t firstShown = t.compositionOffsets.empty() ? 0 : t.compositionOffsets.front();
    const std::int64_t lastEnd = t.totalDuration() + firstShown
        - (t.compositionOffsets.empty() ? 0 : t.compositionOffsets.front() - t.compositionOffsets.back());
    // With no offsets, samples totalling 900 ticks and an end at 1000 give 100 missing ticks, so a
    // last frame of 30 becomes 130. A track that already reaches the end stays as it is, as does
    // one whose last duration would no longer fit in 32 bits.
    const std::int64_t missing = end - (lastEnd - firstShown);
    if (missing <= 0 || std::int64_t(t.durations.back()) + missing > std::numeric_limits<std::uint32_t>::max())
        return;
    t.durations.back() += std::uint32_t(missing);
    t.nextDecodeTime += missing;
}

// The flag marks a sample that depends on others, so a clear bit means playback can start there.
bool nonSync(std::uint32_t flags)
{
    return flags & 0x00010000;
}

// Appends one track's part of a fragment to its Track. previousEnd goes from one traf of the moof
// to the next, because a traf without a base of its own counts its data from where the previous
// one ended. The trafs must therefore come in file order.
void readTrackFragment(Box &traf, std::int64_t moofOffset, std::int64_t &previousEnd, std::map<std::uint32_t, Track> &tracks)
{
    Box *tfhdBox = traf.child(fourcc("tfhd"));
    if (!tfhdBox)
        throw ParseError { QStringLiteral("a fragment has no track header") };
    Reader h(tfhdBox->payload);
    const std::uint32_t tfhdFlags = h.u32() & 0xffffff;
    const std::uint32_t trackId = h.u32();
    auto found = tracks.find(trackId);
    if (found == tracks.end())
        throw ParseError { QStringLiteral("a fragment names an unknown track") };
    Track &track = found->second;
    std::int64_t base = previousEnd;
    // An explicit base offset wins, then the flag that counts from the start of the moof;
    // otherwise the data follows the previous track's.
    if (tfhdFlags & 0x1)
        base = std::int64_t(h.u64());
    else if (tfhdFlags & 0x20000)
        base = moofOffset;
    // The sample description index is not used, but it has to be read to reach the fields after
    // it.
    if (tfhdFlags & 0x2)
        h.u32();
    // Each optional field is present only if its flag is set, and they follow in this fixed order,
    // so these reads cannot be rearranged. What the fragment leaves out comes from the track's
    // trex defaults.
    const std::uint32_t defaultDuration = (tfhdFlags & 0x8) ? h.u32() : track.defaultDuration;
    const std::uint32_t defaultSize = (tfhdFlags & 0x10) ? h.u32() : track.defaultSize;
    const std::uint32_t defaultFlags = (tfhdFlags & 0x20) ? h.u32() : track.defaultFlags;

    if (Box *tfdt = traf.child(fourcc("tfdt"))) {
        Reader t(tfdt->payload);
        const int version = t.u32() >> 24;
        // Version 1 holds the decode time in 64 bits, version 0 in 32.
        const std::int64_t decodeTime = version == 1 ? std::int64_t(t.u64()) : std::int64_t(t.u32());
        if (!track.started) {
            track.started = true;
            track.firstDecodeTime = track.nextDecodeTime = decodeTime;
        } else if (decodeTime != track.nextDecodeTime && !track.durations.empty()) {
            // The last sample lasts until the next fragment starts, so times stay exact.
            const std::int64_t last = std::int64_t(track.durations.back()) + decodeTime - track.nextDecodeTime;
            // With a last duration of 3000, an expected next start of 6000 and a fragment starting
            // at 6500, the last sample becomes 3500. A fragment that starts too early shortens it,
            // but to no less than 1 tick.
            track.durations.back() = std::uint32_t(std::max<std::int64_t>(1, last));
            track.nextDecodeTime = decodeTime;
        }
    }
    std::int64_t dataEnd = base;
    for (Box &run : traf.children) {
        if (run.type != fourcc("trun"))
            continue;
        Reader r(run.payload);
        const std::uint32_t word = r.u32();
        const int version = int(word >> 24);
        const std::uint32_t flags = word & 0xffffff;
        const std::uint32_t count = r.u32();
        // A run without its own offset starts right after the data of the run before it.
        std::int64_t offset = dataEnd;
        // The offset is signed and counts from the base, not from the previous run.
        if (flags & 0x1)
            offset = base + std::int32_t(r.u32());
        // Read before the check for an empty run because it is part of the run's header, ahead of
        // the per-sample fields.
        const std::optional<std::uint32_t> firstFlags = (flags & 0x4) ? std::optional(r.u32()) : std::nullopt;
        if (count == 0)
            continue;
        if (!track.started) {
            track.started = true;
            track.firstDecodeTime = track.nextDecodeTime = 0;
        }
        // Each run is stored without gaps, so it becomes one chunk of the new table. The media
        // bytes stay where they are and only their absolute offset is noted.
        track.chunks.push_back({ std::uint64_t(offset), count });
        std::int64_t runBytes = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t duration = (flags & 0x100) ? r.u32() : defaultDuration;
            const std::uint32_t size = (flags & 0x200) ? r.u32() : defaultSize;
            std::uint32_t sampleFlags = (flags & 0x400) ? r.u32() : defaultFlags;
            // A run can give its first sample flags of its own, typically a key frame followed by
            // frames that share the default flags.
            if (i == 0 && firstFlags)
                sampleFlags = *firstFlags;
            std::int32_t cto = 0;
            if (flags & 0x800) {
                const std::uint32_t raw = r.u32();
                // Version 0 offsets are unsigned, so a value too large for the signed field is
                // capped; version 1 offsets are signed already.
                cto = version == 0 ? std::int32_t(std::min<std::uint32_t>(raw, std::numeric_limits<std::int32_t>::max()))
                                   : std::int32_t(raw);
            }
            track.sizes.push_back(size);
            track.durations.push_back(duration);
            track.compositionOffsets.push_back(cto);
            // The size was pushed above, so the vector's length is this sample's 1-based number.
            // Audio is left out, since its table never lists sync samples.
            if (!track.audio && !nonSync(sampleFlags))
                track.syncSamples.push_back(std::uint32_t(track.sizes.size()));
            track.nextDecodeTime += duration;
            runBytes += size;
        }
        dataEnd = offset + runBytes;
    }
    previousEnd = dataEnd;
}

// Duration fields of the headers: version 0 holds 32 bits, version 1 64 bits.
void setDuration(Box &box, int offsetV0, int offsetV1, std::uint64_t duration)
{
    // The offsets count from the start of the payload, so the version byte is at 0. The caller
    // passes both positions because the earlier time fields are wider in version 1 too.
    const int version = std::uint8_t(box.payload.at(0));
    const int offset = version == 1 ? offsetV1 : offsetV0;
    const int width = version == 1 ? 8 : 4;
    if (box.payload.size() < offset + width)
        throw ParseError { QStringLiteral("a header box is too short") };
    // A duration too long for a version 0 header is capped at the largest 32-bit value instead of
    // wrapping to a short one.
    if (width == 4)
        duration = std::min<std::uint64_t>(duration, 0xffffffffu);
    for (int i = 0; i < width; ++i)
        box.payload[offset + i] = char((duration >> (8 * (width - 1 - i))) & 0xff);
}

std::uint32_t readU32At(const QByteArray &payload, int offset)
{
    // Going through Reader makes a payload that is too short a ParseError, not a read past its
    // end.
    Reader r(payload);
    r.skip(offset);
    return r.u32();
}

Box leaf(const char (&type)[5], QByteArray payload)
{
    Box b;
    b.type = fourcc(type);
    b.payload = std::move(payload);
    return b;
}

Box containerBox(const char (&type)[5])
{
    Box b;
    b.type = fourcc(type);
    b.container = true;
    return b;
}

std::int64_t rescale(std::int64_t value, std::int64_t from, std::int64_t to)
{
    // A timescale of zero would divide by zero; the value then passes through unchanged.
    if (from <= 0)
        return value;
    // The product is taken in 128 bits so that long recordings cannot overflow it, and half the
    // divisor is added to round to nearest: 1024 ticks from 48000 to 1000 give (1024000 + 24000) /
    // 48000 = 21.
    return std::int64_t((__int128(value) * to + from / 2) / from);
}

// Keeps only the sample description, which holds the codec's setup, and writes the other tables
// afresh from the track. The tables in the fragmented file's index do not cover the fragments'
// samples.
void rebuildSampleTable(Box &stbl, const Track &t)
{
    Box *stsd = stbl.child(fourcc("stsd"));
    if (!stsd)
        throw ParseError { QStringLiteral("a track has no sample description") };
    // Copied first, because clearing the children destroys the box stsd points to.
    Box description = *stsd;
    stbl.children.clear();
    stbl.children.push_back(std::move(description));

    Writer w;
    // Runs of equal durations.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
    // Durations 30, 30, 40 become the two entries (2, 30) and (1, 40).
    for (std::uint32_t d : t.durations) {
        if (!runs.empty() && runs.back().second == d)
            ++runs.back().first;
        else
            runs.push_back({ 1, d });
    }
    w.fullHeader(0, 0);
    w.u32(std::uint32_t(runs.size()));
    for (auto [count, duration] : runs) {
        w.u32(count);
        w.u32(duration);
    }
    stbl.children.push_back(leaf("stts", w.take()));

    // Without this table each sample is shown at its decoding time, so a track whose offsets are
    // all zero needs none.
    if (std::any_of(t.compositionOffsets.begin(), t.compositionOffsets.end(), [](std::int32_t c) { return c != 0; })) {
        const bool negative = std::any_of(
            t.compositionOffsets.begin(), t.compositionOffsets.end(), [](std::int32_t c) { return c < 0; });
        std::vector<std::pair<std::uint32_t, std::int32_t>> offsets;
        for (std::int32_t c : t.compositionOffsets) {
            if (!offsets.empty() && offsets.back().second == c)
                ++offsets.back().first;
            else
                offsets.push_back({ 1, c });
        }
        // Version 1 is needed for signed offsets; version 0 readers would take a negative one for
        // a huge delay.
        w.fullHeader(negative ? 1 : 0, 0);
        w.u32(std::uint32_t(offsets.size()));
        for (auto [count, offset] : offsets) {
            w.u32(count);
            w.u32(std::uint32_t(offset));
        }
        stbl.children.push_back(leaf("ctts", w.take()));
    }

    // A missing stss means that every sample is a sync sample, so it is written only when some are
    // not. The captions' track lists all its samples and gets none.
    if (!t.audio && t.syncSamples.size() != t.sizes.size()) {
        w.fullHeader(0, 0);
        w.u32(std::uint32_t(t.syncSamples.size()));
        for (std::uint32_t s : t.syncSamples)
            w.u32(s);
        stbl.children.push_back(leaf("stss", w.take()));
    }

    // Chunks with the same number of samples share an entry.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> chunkRuns; // first chunk (1-based), samples
    // An entry holds until the next one's first chunk: chunks of 5, 5 and 3 samples give (1, 5)
    // and (3, 3).
    for (std::size_t i = 0; i < t.chunks.size(); ++i)
        if (chunkRuns.empty() || chunkRuns.back().second != t.chunks[i].samples)
            chunkRuns.push_back({ std::uint32_t(i + 1), t.chunks[i].samples });
    w.fullHeader(0, 0);
    w.u32(std::uint32_t(chunkRuns.size()));
    for (auto [first, samples] : chunkRuns) {
        w.u32(first);
        w.u32(samples);
        // Sample description index: each chunk uses the first entry of stsd.
        w.u32(1);
    }
    stbl.children.push_back(leaf("stsc", w.take()));

    const bool sameSize = !t.sizes.empty()
        && std::all_of(t.sizes.begin(), t.sizes.end(), [&](std::uint32_t s) { return s == t.sizes.front(); });
    w.fullHeader(0, 0);
    // A size other than zero here holds for all samples and no list follows; zero announces one
    // size per sample.
    w.u32(sameSize ? t.sizes.front() : 0);
    w.u32(std::uint32_t(t.sizes.size()));
    if (!sameSize)
        for (std::uint32_t s : t.sizes)
            w.u32(s);
    stbl.children.push_back(leaf("stsz", w.take()));

    // One chunk beyond the 32-bit range moves the whole table to 64-bit offsets, since a table has
    // a single width.
    const bool large = std::any_of(t.chunks.begin(), t.chunks.end(), [](const Track::Chunk &c) {
        return c.offset > std::numeric_limits<std::uint32_t>::max();
    });
    w.fullHeader(0, 0);
    w.u32(std::uint32_t(t.chunks.size()));
    for (const Track::Chunk &c : t.chunks) {
        if (large)
            w.u64(c.offset);
        else
            w.u32(std::uint32_t(c.offset));
    }
    stbl.children.push_back(leaf(large ? "co64" : "stco", w.take()));
}

struct Edit {
    std::int64_t duration; // movie timescale
    std::int64_t mediaTime; // track timescale, -1: empty
};

Box editBox(const std::vector<Edit> &edits)
{
    Writer w;
    // Version 1 has 64-bit fields; a media time of -1, the empty edit, is then written as all one
    // bits.
    w.fullHeader(1, 0);
    w.u32(std::uint32_t(edits.size()));
    for (const Edit &e : edits) {
        w.u64(std::uint64_t(e.duration));
        w.u64(std::uint64_t(e.mediaTime));
        // The playback rate, a whole part of 1 and a fraction of 0: normal speed.
        w.u16(1);
        w.u16(0);
    }
    Box edts = containerBox("edts");
    edts.children.push_back(leaf("elst", w.take()));
    return edts;
}

/// text as UTF-8 of at most limit bytes, cut at a character boundary.
QByteArray utf8Within(const QString &text, qsizetype limit)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > limit) {
        qsizetype cut = limit;
        // bytes.at(cut) is the first byte dropped. If it continues a character, the cut moves back
        // to where that character starts: with a limit of 255 and a two-byte character at 254 and
        // 255, the text ends after 254 bytes.
        while (cut > 0 && (std::uint8_t(bytes.at(cut)) & 0xc0) == 0x80)
            --cut;
        bytes.truncate(cut);
    }
    return bytes;
}

QByteArray chapterList(const std::vector<FinishChapter> &chapters)
{
    Writer w;
    w.fullHeader(1, 0);
    w.u32(0);
    // The count and each title's length are single bytes, hence both limits of 255. Later chapters
    // are left out.
    const std::size_t count = std::min<std::size_t>(chapters.size(), 255);
    w.u8(std::uint8_t(count));
    for (std::size_t i = 0; i < count; ++i) {
        // A start before zero becomes zero, as the field is unsigned; 1500 ms is written as
        // 15000000.
        w.u64(std::uint64_t(std::max<std::int64_t>(0, chapters[i].startMs)) * 10'000); // 100 ns units
        const QByteArray title = utf8Within(chapters[i].title, 255);
        w.u8(std::uint8_t(title.size()));
        w.bytes(title);
    }
    return w.take();
}

constexpr std::int64_t kTextTimescale = 1000; // the cues' milliseconds

/// The captions as 3GPP timed text samples (a 16-bit length, then UTF-8), back to back
/// from zero to endMs: a gap is an empty sample, so the track tells at every moment what
/// shows (players stretch a track's last sample to the movie's end). The sample table
/// goes to t, all in one chunk at dataOffset.
QByteArray textSamples(const std::vector<TextCue> &cues, std::int64_t endMs, std::uint64_t dataOffset, Track &t)
{
    QByteArray data;
    Writer w;
    // Adds one sample and moves t.nextDecodeTime, which serves as the write position in
    // milliseconds. t must come in fresh, with that position at zero.
    const auto add = [&](std::int64_t duration, const QByteArray &text) {
        w.u16(std::uint16_t(text.size()));
        w.bytes(text);
        const QByteArray sample = w.take();
        data += sample;
        t.sizes.push_back(std::uint32_t(sample.size()));
        t.durations.push_back(std::uint32_t(duration));
        t.syncSamples.push_back(std::uint32_t(t.sizes.size()));
        t.nextDecodeTime += duration;
    };
    for (const TextCue &cue : cues) {
        // Samples of a track cannot overlap, so a cue that starts too early is clipped to the end
        // of the one before. Cues 1000-2000 and 1500-3000 with endMs 4000 give empty 1000, first
        // text 1000, second text 1000, empty 1000. A cue with nothing left after clipping is
        // skipped.
        const std::int64_t start = std::max(cue.startMs, t.nextDecodeTime);
        if (cue.endMs <= start)
            continue;
        if (start > t.nextDecodeTime)
            add(start - t.nextDecodeTime, {});
        // The limit is the largest length the 16-bit field in front of the text can hold.
        add(cue.endMs - start, utf8Within(cue.text, 0xffff));
    }
    if (endMs > t.nextDecodeTime)
        add(endMs - t.nextDecodeTime, {});
    // The samples were built back to back, so one chunk with one offset finds them all.
    t.chunks.push_back({ dataOffset, std::uint32_t(t.sizes.size()) });
    return data;
}

/// The sample description of plain captions: centred at the bottom, white on whatever
/// the player draws behind, one font.
Box textSampleDescription()
{
    Writer w;
    w.u32(0); // reserved
    w.u16(0);
    w.u16(1); // data reference index
    w.u32(0); // display flags
    w.u8(1); // horizontally centred
    w.u8(0xff); // at the bottom (-1)
    w.u32(0); // background: transparent
    w.u64(0); // default text box: the player's
    w.u16(0); // style record: from the first character...
    w.u16(0); // ...to the last
    w.u16(1); // font id
    w.u8(0); // plain
    w.u8(18); // size
    w.u32(0xffffffff); // white
    const QByteArray font = QByteArrayLiteral("Sans-Serif");
    Writer fonts;
    // One font, with id 1: the id the default style above refers to.
    fonts.u16(1);
    fonts.u16(1);
    fonts.u8(std::uint8_t(font.size()));
    fonts.bytes(font);
    w.bytes(leaf("ftab", fonts.take()).serialize());
    const QByteArray entry = leaf("tx3g", w.take()).serialize();
    w.fullHeader(0, 0);
    // One entry, matching the sample description index 1 that rebuildSampleTable writes.
    w.u32(1);
    w.bytes(entry);
    return leaf("stsd", w.take());
}

/// The captions' track (id, t's samples), lasting duration in the movie's timescale.
Box textTrack(std::uint32_t id, const Track &t, std::int64_t duration)
{
    Writer w;
    // In the movie but off until the viewer turns it on: the picture shows the captions already.
    w.fullHeader(0, 0x2);
    w.u64(0); // created, modified
    w.u32(id);
    w.u32(0);
    w.u32(0); // duration, set below
    w.u64(0);
    w.u16(0xffff); // layer -1: in front of the video
    w.u16(2); // alternate group: its own
    w.u32(0); // volume, reserved
    // The identity matrix. The first two columns are 16.16 fixed point, where 0x10000 is 1.0; the
    // last is 2.30, where 0x40000000 is 1.0.
    for (std::uint32_t m : { 0x10000u, 0u, 0u, 0u, 0x10000u, 0u, 0u, 0u, 0x40000000u })
        w.u32(m);
    w.u64(0); // width, height
    Box tkhd = leaf("tkhd", w.take());
    // The track header counts in the movie's timescale, while the media header below counts in the
    // track's own milliseconds.
    setDuration(tkhd, 20, 28, std::uint64_t(duration));

    w.fullHeader(0, 0);
    w.u64(0); // created, modified
    w.u32(std::uint32_t(kTextTimescale));
    w.u32(0); // duration, set below
    // The letters become 5, 14 and 7, packed as 5120 + 448 + 7 = 5575.
    w.u16(('e' - 0x60) << 10 | ('n' - 0x60) << 5 | ('g' - 0x60)); // ISO 639-2 "eng", 5 bits a letter
    w.u16(0);
    Box mdhd = leaf("mdhd", w.take());
    setDuration(mdhd, 16, 24, std::uint64_t(t.totalDuration()));

    w.fullHeader(0, 0);
    w.u32(0);
    w.u32(fourcc("sbtl"));
    w.u64(0);
    w.u32(0);
    w.bytes(QByteArrayLiteral("Captions"));
    w.u8(0);
    Box hdlr = leaf("hdlr", w.take());

    w.fullHeader(0, 0x1); // the data is in this file
    const QByteArray url = leaf("url ", w.take()).serialize();
    w.fullHeader(0, 0);
    w.u32(1);
    w.bytes(url);
    Box dinf = containerBox("dinf");
    dinf.children.push_back(leaf("dref", w.take()));

    Box stbl = containerBox("stbl");
    stbl.children.push_back(textSampleDescription());
    // The description has to be in place before this call, which throws without one.
    rebuildSampleTable(stbl, t);

    w.fullHeader(0, 0);
    Box minf = containerBox("minf");
    minf.children = { leaf("nmhd", w.take()), std::move(dinf), std::move(stbl) };
    Box mdia = containerBox("mdia");
    mdia.children = { std::move(mdhd), std::move(hdlr), std::move(minf) };
    Box trak = containerBox("trak");
    trak.children = { std::move(tkhd), std::move(mdia) };
    return trak;
}

/// What the finish appends: the captions' samples (an mdat, empty without captions) and
/// the index after them.
struct FinalBoxes {
    QByteArray textData;
    QByteArray moov;
};

/// The complete index for the fragments' samples, and the captions' samples to go at end
/// (the file's size before anything is appended), right before it.
FinalBoxes finalBoxes(
    Box moov, std::vector<std::pair<std::int64_t, Box>> moofs, const Mp4FinishOptions &options, std::int64_t end)
{
    // Works in two passes: the first collects the tracks, their defaults and all the fragments'
    // samples, the second rewrites each trak. An edit list or duration needs the track's complete
    // samples, so the passes cannot be merged.
    Box *mvhd = moov.child(fourcc("mvhd"));
    if (!mvhd || mvhd->payload.size() < 20)
        throw ParseError { QStringLiteral("the file has no movie header") };
    const int mvhdVersion = std::uint8_t(mvhd->payload.at(0));
    // The timescale follows the version and the created and modified times: 4 + 4 + 4 = 12 bytes
    // in version 0, 4 + 8 + 8 = 20 in version 1. The track id and the media timescale below have
    // the same positions.
    const std::int64_t movieTimescale = readU32At(mvhd->payload, mvhdVersion == 1 ? 20 : 12);

    std::map<std::uint32_t, Track> tracks;
    for (Box &trak : moov.children) {
        if (trak.type != fourcc("trak"))
            continue;
        Box *tkhd = trak.child(fourcc("tkhd"));
        Box *mdia = trak.child(fourcc("mdia"));
        Box *mdhd = mdia ? mdia->child(fourcc("mdhd")) : nullptr;
        Box *hdlr = mdia ? mdia->child(fourcc("hdlr")) : nullptr;
        if (!tkhd || !mdhd || !hdlr)
            throw ParseError { QStringLiteral("a track lacks its headers") };
        Track t;
        t.id = readU32At(tkhd->payload, std::uint8_t(tkhd->payload.at(0)) == 1 ? 20 : 12);
        t.timescale = readU32At(mdhd->payload, std::uint8_t(mdhd->payload.at(0)) == 1 ? 20 : 12);
        // The handler type comes after the version word and one reserved word, hence offset 8.
        t.audio = readU32At(hdlr->payload, 8) == fourcc("soun");
        tracks[t.id] = t;
    }
    if (Box *mvex = moov.child(fourcc("mvex"))) {
        for (Box &trex : mvex->children) {
            if (trex.type != fourcc("trex"))
                continue;
            Reader r(trex.payload);
            r.u32();
            const std::uint32_t id = r.u32();
            r.u32(); // sample description index
            // Defaults for a track the index does not have are ignored.
            if (auto it = tracks.find(id); it != tracks.end()) {
                it->second.defaultDuration = r.u32();
                it->second.defaultSize = r.u32();
                it->second.defaultFlags = r.u32();
            }
        }
    }
    for (auto &[offset, moof] : moofs) {
        // Begins anew for each moof: a first traf without a base of its own counts from the start
        // of its moof.
        std::int64_t previousEnd = offset;
        for (Box &traf : moof.children)
            if (traf.type == fourcc("traf"))
                readTrackFragment(traf, offset, previousEnd, tracks);
    }

    std::int64_t movieDuration = 0;
    for (Box &trak : moov.children) {
        if (trak.type != fourcc("trak"))
            continue;
        Box *tkhd = trak.child(fourcc("tkhd"));
        Track &t = tracks[readU32At(tkhd->payload, std::uint8_t(tkhd->payload.at(0)) == 1 ? 20 : 12)];
        Box *mdia = trak.child(fourcc("mdia"));
        Box *minf = mdia->child(fourcc("minf"));
        Box *stbl = minf ? minf->child(fourcc("stbl")) : nullptr;
        if (!stbl)
            throw ParseError { QStringLiteral("a track has no sample table") };
        // Has to come before the table is rebuilt, as it changes the last duration. A negative
        // endUs means no end was given. An end of 2500000 µs is 225000 ticks at a timescale of
        // 90000.
        if (!t.audio && options.endUs >= 0)
            extendLastFrameTo(t, rescale(options.endUs, 1'000'000, t.timescale));
        rebuildSampleTable(*stbl, t);

        // Where the recording's time zero is in the track's table time, and where it ends.
        std::int64_t zero = t.compositionOffsets.empty() ? 0 : t.compositionOffsets.front();
        std::int64_t end = t.totalDuration() + zero;
        if (t.audio) {
            const std::int64_t priming = rescale(options.audioPrimingTicks, kAudioRate, t.timescale);
            // The new table starts at zero whatever the first decode time was, so that time is
            // taken off. With 1024 ticks of priming at 48 kHz and a first decode time of 0,
            // playback starts at media time 1024 and the priming stays unheard.
            zero = priming - t.firstDecodeTime;
            // audioEndTicks counts from the recording's zero, so zero is added to reach table
            // time. This cuts padding after the last real sample.
            if (options.audioEndTicks >= 0)
                end = std::min(end, rescale(options.audioEndTicks, kAudioRate, t.timescale) + zero);
        } else {
            zero -= t.firstDecodeTime;
        }
        if (options.endUs >= 0) {
            const std::int64_t whole = end;
            end = std::min(end, rescale(options.endUs, 1'000'000, t.timescale) + zero);
            // The last frame (the one repeated at the stop) shows, if only for a moment.
            if (!t.audio && !t.durations.empty()) {
                const std::int64_t lastStart = t.totalDuration() - std::int64_t(t.durations.back())
                    + (t.compositionOffsets.empty() ? 0 : t.compositionOffsets.back());
                // If the end falls on or before the last frame's start, the track still runs one
                // millisecond into that frame (90 ticks at 90000, at least 1 tick), but not past
                // the end of its samples.
                end = std::max(end, std::min(whole, lastStart + std::max<std::int64_t>(1, t.timescale / 1000)));
            }
        }
        std::vector<Edit> edits;
        std::int64_t presented = 0;
        // The track's first sample comes after the recording's zero. A first decode time of 3000
        // with no offset gives zero = -3000: an empty edit of 3000 ticks delays the track, then
        // its media plays from the start.
        if (zero < 0) {
            edits.push_back({ rescale(-zero, t.timescale, movieTimescale), -1 });
            presented += -zero;
            zero = 0;
        }
        const std::int64_t mediaDuration = std::max<std::int64_t>(0, end - zero);
        presented += mediaDuration;
        edits.push_back({ rescale(mediaDuration, t.timescale, movieTimescale), zero });
        // Includes the empty edit, since the track header's duration is the sum of its edits.
        const std::int64_t trackDuration = rescale(presented, t.timescale, movieTimescale);
        setDuration(*tkhd, 20, 28, std::uint64_t(trackDuration));
        // The media header keeps the full length of the samples, including what the edit list
        // hides.
        setDuration(*mdia->child(fourcc("mdhd")), 16, 24, std::uint64_t(t.totalDuration()));
        movieDuration = std::max(movieDuration, trackDuration);
        // Last: inserting moves the track's boxes.
        trak.remove(fourcc("edts"));
        // An edit list is left out only when it would say nothing, that is when a video track
        // plays whole from its first tick. It goes in right after the track's first box.
        if (t.audio || edits.size() > 1 || zero != 0 || mediaDuration < t.totalDuration())
            trak.children.insert(trak.children.begin() + 1, editBox(edits));
    }
    FinalBoxes final;
    // Without a given end the captions last as long as the longest track.
    const std::int64_t endMs
        = options.endUs >= 0 ? options.endUs / 1000 : rescale(movieDuration, movieTimescale, kTextTimescale);
    if (const std::vector<TextCue> captions = cuesWithin(options.captions, endMs); !captions.empty()) {
        Track text;
        // The samples come after the 8-byte header of their own mdat: in a file of 1000 bytes the
        // first one is at 1008. This holds only if textData is appended exactly at end.
        const QByteArray data = textSamples(captions, endMs, std::uint64_t(end) + 8, text);
        Writer w;
        w.u32(std::uint32_t(data.size() + 8));
        w.u32(fourcc("mdat"));
        final.textData = w.take() + data;
        std::uint32_t id = readU32At(mvhd->payload, int(mvhd->payload.size()) - 4); // next_track_ID
        // The map is sorted by id, so its last entry has the highest. The larger value is taken in
        // case the header's next id is already in use.
        if (!tracks.empty())
            id = std::max(id, tracks.rbegin()->first + 1);
        const std::int64_t duration = rescale(text.totalDuration(), kTextTimescale, movieTimescale);
        movieDuration = std::max(movieDuration, duration);
        const auto lastTrak = std::find_if(moov.children.rbegin(), moov.children.rend(),
            [](const Box &b) { return b.type == fourcc("trak"); });
        // The base of the reverse iterator is the place just after the last trak, so the captions
        // come behind the other tracks.
        moov.children.insert(lastTrak.base(), textTrack(id, text, duration));
        Writer next;
        next.u32(id + 1);
        mvhd = moov.child(fourcc("mvhd")); // the insertion moved it
        mvhd->payload.replace(mvhd->payload.size() - 4, 4, next.take());
    }
    // Set only here, because the captions can still make the movie longer.
    setDuration(*mvhd, 16, 24, std::uint64_t(movieDuration));
    // This box marks a file as fragmented. With it gone, finishFragmentedMp4InPlace takes the file
    // for finished and leaves it alone.
    moov.remove(fourcc("mvex"));

    if (!options.chapters.empty()) {
        Box *udta = moov.child(fourcc("udta"));
        if (!udta) {
            moov.children.push_back(containerBox("udta"));
            udta = &moov.children.back();
        }
        // An older chapter list is replaced, so that only one remains.
        udta->remove(fourcc("chpl"));
        udta->children.push_back(leaf("chpl", chapterList(options.chapters)));
    }
    final.moov = moov.serialize();
    return final;
}

QString systemText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

struct TopBox {
    std::int64_t offset;
    std::int64_t size;
    std::uint32_t type;
};

class File {
public:
    // Opens for reading and writing without creating: a missing path leaves the file not open.
    explicit File(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC))
    {
    }
    ~File()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isOpen() const { return m_fd >= 0; }
    std::int64_t size() const
    {
        struct stat st {};
        // If the size cannot be had, -1 makes the scan find no boxes, and the finish ends with the
        // missing index as its reason.
        return ::fstat(m_fd, &st) == 0 ? st.st_size : -1;
    }
    bool read(std::int64_t offset, char *data, std::int64_t length) const
    {
        while (length > 0) {
            const ssize_t n = ::pread(m_fd, data, std::size_t(length), offset);
            // The end of the file counts as a failure too, so true means that all bytes asked for
            // are there.
            if (n <= 0)
                return false;
            data += n;
            offset += n;
            length -= n;
        }
        return true;
    }
    QByteArray read(std::int64_t offset, std::int64_t length) const
    {
        QByteArray bytes(length, Qt::Uninitialized);
        // An empty array stands for a failed read. parseBoxes finds no box in it, which the
        // callers report as an unreadable index or fragment.
        return read(offset, bytes.data(), length) ? bytes : QByteArray();
    }
    std::optional<int> write(std::int64_t offset, const QByteArray &bytes)
    {
        const char *data = bytes.constData();
        std::int64_t length = bytes.size();
        while (length > 0) {
            // pwrite may take only part of the data, for example when the disk is nearly full, so
            // the rest is tried again until it is written or an error comes. The answer is the
            // errno value, or none.
            const ssize_t n = ::pwrite(m_fd, data, std::size_t(length), offset);
            if (n < 0)
                return errno;
            data += n;
            offset += n;
            length -= n;
        }
        return std::nullopt;
    }
    bool truncate(std::int64_t size) { return ::ftruncate(m_fd, size) == 0; }

private:
    int m_fd;
};

} // namespace

std::optional<QString> finishFragmentedMp4InPlace(
    const QString &path, const Mp4FinishOptions &options, FileOperations &operations)
{
    File file(path);
    if (!file.isOpen())
        return QStringLiteral("cannot open %1: %2").arg(path, systemText(errno));
    std::int64_t fileSize = file.size();

    std::vector<TopBox> boxes;
    for (std::int64_t offset = 0; offset + 8 <= fileSize;) {
        char header[16];
        if (!file.read(offset, header, 8))
            return QStringLiteral("cannot read %1").arg(path);
        Reader r(header, 8);
        std::int64_t size = r.u32();
        const std::uint32_t type = r.u32();
        if (size == 1) {
            // Not even the long header is complete, so this box belongs to the torn end.
            if (offset + 16 > fileSize || !file.read(offset + 8, header + 8, 8))
                break;
            size = std::int64_t(Reader(header + 8, 8).u64());
        } else if (size == 0) {
            size = fileSize - offset;
        }
        // In a file of 1000 bytes, a box at 900 that claims 300 ends the scan, and the file counts
        // as whole up to 900.
        if (size < 8 || offset + size > fileSize)
            break; // torn by a crash: cut off below
        boxes.push_back({ offset, size, type });
        offset += size;
    }
    const std::int64_t whole = boxes.empty() ? 0 : boxes.back().offset + boxes.back().size;

    FinalBoxes appended;
    std::vector<TopBox> superseded;
    try {
        std::optional<Box> initial;
        std::vector<std::pair<std::int64_t, Box>> moofs;
        for (const TopBox &b : boxes) {
            if (b.type == fourcc("moov")) {
                if (initial)
                    throw ParseError { QStringLiteral("the file has two indexes") };
                const QByteArray bytes = file.read(b.offset, b.size);
                std::vector<Box> parsed = parseBoxes(bytes.constData(), bytes.size());
                if (parsed.size() != 1)
                    throw ParseError { QStringLiteral("cannot read the file's index") };
                initial = std::move(parsed.front());
                // Returns before any write, so finishing a file twice does no harm.
                if (!initial->child(fourcc("mvex")))
                    return std::nullopt; // already a regular file
                // The old index goes to the front so that it is the first box to be relabelled
                // below. From then on the appended index is the only one, even if the process dies
                // before the fragments' boxes are done.
                superseded.insert(superseded.begin(), b);
            } else if (b.type == fourcc("moof")) {
                const QByteArray bytes = file.read(b.offset, b.size);
                std::vector<Box> parsed = parseBoxes(bytes.constData(), bytes.size());
                if (parsed.size() != 1)
                    throw ParseError { QStringLiteral("cannot read a fragment") };
                moofs.emplace_back(b.offset, std::move(parsed.front()));
                superseded.push_back(b);
            } else if (b.type == fourcc("mfra") || b.type == fourcc("sidx") || b.type == fourcc("styp")) {
                // These boxes describe or locate fragments and mean nothing in a regular file. The
                // mdat boxes are not listed, as the new tables still point into them.
                superseded.push_back(b);
            }
        }
        if (!initial)
            throw ParseError { QStringLiteral("the file has no index") };
        appended = finalBoxes(std::move(*initial), std::move(moofs), options, whole);
    } catch (const ParseError &error) {
        return QStringLiteral("cannot finish %1: %2").arg(path, error.text);
    }

    // The torn end has to go before the append: the captions' offsets were worked out for data
    // starting at whole.
    if (whole < fileSize) {
        if (!file.truncate(whole))
            return QStringLiteral("cannot cut the torn end off %1: %2").arg(path, systemText(errno));
        fileSize = whole;
    }
    if (const std::optional<int> err = file.write(fileSize, appended.textData + appended.moov)) {
        file.truncate(fileSize); // the fragmented file as it was
        return QStringLiteral("cannot finish %1: %2").arg(path, *err == ENOSPC ? QStringLiteral("No space left on the device") : systemText(*err));
    }
    // The new index is on disk before anything refers to it alone.
    if (std::optional<QString> failure = operations.syncFile(path)) {
        // Nothing has been relabelled yet, so cutting off the appended part brings back the
        // fragmented file.
        file.truncate(fileSize);
        return failure;
    }
    Writer freeType;
    freeType.u32(fourcc("free"));
    const QByteArray freeBytes = freeType.take();
    for (const TopBox &b : superseded) {
        // The type is at bytes 4 to 7 of a box with either size form. The size stays as it is, so
        // no box moves, the chunk offsets remain right, and players skip the old contents.
        if (const std::optional<int> err = file.write(b.offset + 4, freeBytes))
            return QStringLiteral("cannot finish %1: %2").arg(path, systemText(*err));
    }
    // A second flush brings the relabelled headers to disk; its failure text, if any, becomes the
    // result.
    return operations.syncFile(path);
}

} // namespace orvanta::host
