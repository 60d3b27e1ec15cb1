// SPDX-License-Identifier: GPL-3.0-or-later
// Records a scripted presentation (slide switches, scrolling, a moving pointer) with the
// window recorder while live captions run (the recogniser fed flite speech in real time),
// and prints content frames offered, encoded and dropped, the share of them in the file,
// CPU per encoded frame, GUI-thread time per frame, the longest GUI-thread stall during
// start and stop, and the frame queues' peak memory; then encodes the same frames with the
// ffmpeg command line (same preset, options and bit rate) and prints the CPU ratio. Every
// figure comes with the machine's load average. Asserts nothing.
// ORVANTA_BENCH_SECONDS shortens the 60 s run; ORVANTA_BENCH_SIZES="1920x1200" picks the
// window sizes; ORVANTA_BENCH_SCENE=camera records the presenter's real scene instead (a
// long real Markdown document scrolled 120 px every 500 ms under a live 30 fps camera
// bubble) and prints memory after one minute and at the stop; ORVANTA_BENCH_SCENE=fullstage
// the same with the camera filling the window (square, not round). The window draws with the renderer
// the application would choose (software without a GPU); QT_QUICK_BACKEND=rhi forces OpenGL. Run inside
// the test environment (scripts/testenv.sh) so the recorder has its microphone.
#include "recorder/videoencoder.h"
#include "recorder/windowrecorder.h"
#include "speech/speechrecognizer.h"
#include "speech/wavfileinput.h"
#include "webcam/cameracapture.h"
#include "webcam/webcampreviewitem.h"
#include "window/mainwindow.h"
#include "window/scenerenderer.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

// Three slides of text and blocks; a long list that scrolls; the script drives "phase".
const char *kPresentation = R"(
import QtQuick
Rectangle {
    id: root
    color: "#f4f4f0"
    property int slide: 0
    property bool scrolling: false
    Repeater {
        model: 3
        Rectangle {
            anchors.fill: parent; anchors.margins: 40
            visible: root.slide % 3 === index
            color: ["#ffffff", "#eef4ff", "#fff4ee"][index]
            Text { x: 60; y: 50; font.pixelSize: 48; font.bold: true; text: "Quarterly review — part " + (index + 1) }
            Column {
                x: 60; y: 150; spacing: 18
                Repeater {
                    model: 8
                    Text { font.pixelSize: 26; text: "• Point " + (index + 1) + ": revenue, pipeline and the plan for next quarter" }
                }
            }
            Rectangle { x: parent.width - 420; y: 160; width: 340; height: 260; radius: 12; color: ["#3366cc", "#cc6633", "#33aa66"][index] }
        }
    }
    ListView {
        id: list
        visible: root.scrolling
        anchors.fill: parent; anchors.margins: 40
        clip: true
        model: 400
        delegate: Rectangle {
            width: list.width; height: 44
            color: index % 2 ? "#ffffff" : "#f0f0f0"
            Text { x: 20; anchors.verticalCenter: parent.verticalCenter; font.pixelSize: 20; text: "Row " + index + " — a line of a long document being scrolled" }
        }
        NumberAnimation on contentY { running: root.scrolling; from: 0; to: 12000; duration: 20000 }
    }
}
)";

// The presenter's real scene: a long real Markdown document scrolled 120 px every 500 ms
// and a live camera bubble (added from C++) over it.
const char *kCameraScene = R"(
import QtQuick
Rectangle {
    id: root
    color: "#ffffff"
    property alias document: doc.text
    property alias scrollY: flick.contentY
    Flickable {
        id: flick
        anchors.fill: parent; anchors.margins: 32
        contentHeight: doc.height
        clip: true
        Text {
            id: doc
            width: flick.width
            textFormat: Text.MarkdownText
            wrapMode: Text.Wrap
            font.pixelSize: 17
        }
    }
}
)";

// What the process holds in memory now and at most (kB, from /proc).
std::pair<long, long> residentKb()
{
    // Both figures stay 0 when the file cannot be opened or a key is absent, so a caller that
    // prints 0 MB has no reading rather than an empty process.
    QFile f(QStringLiteral("/proc/self/status"));
    long rss = 0, peak = 0;
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &line : f.readAll().split('\n')) {
            // A line such as "VmRSS:   123456 kB" loses its six-character key, is trimmed, and is
            // split at the space, so value(0) is "123456" and the unit is dropped.
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').value(0).toLong();
            // VmHWM is the kernel's high-water mark for the whole life of the process. When
            // several window sizes run one after another, a later run's peak therefore still
            // includes the earlier runs.
            if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    return { rss, peak };
}

// Keeps the first three fields of the file, the averages over 1, 5 and 15 minutes, and gives "?"
// when it cannot be read.
QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(u' ', 0, 2) : QStringLiteral("?");
}

/// The longest gap between the beats of a 1 ms timer on the GUI thread while armed.
class StallWatch {
public:
    // The timer beats for the whole life of the object; arm() and disarm() only decide whether the
    // gaps count. The lambda holds this, so the object must stay where it was built.
    StallWatch()
    {
        // Qt's default coarse timers may shift a beat to save wake-ups; a precise one keeps to the
        // millisecond, so a long gap points to a busy thread and not to the timer.
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_armed)
                m_longestNs = std::max(m_longestNs, now - m_lastNs);
            m_lastNs = now;
        });
        // The clock has to run before the first beat, because the timeout handler reads it.
        m_clock.start();
        m_timer.start();
    }
    void arm()
    {
        m_armed = true;
        m_longestNs = 0;
        // Restarting the gap here keeps time that passed before arm() out of the result.
        m_lastNs = m_clock.nsecsElapsed();
    }
    /// The longest gap since arm(), the gap up to now included, in ms.
    double disarm()
    {
        // A thread that is still blocked has delivered no beat, so the open gap is added by hand.
        // With the last beat at 10 ms and disarm() called at 45 ms, 35 ms is counted even though
        // no timeout saw it.
        m_longestNs = std::max(m_longestNs, m_clock.nsecsElapsed() - m_lastNs);
        m_armed = false;
        return m_longestNs / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_longestNs = 0;
    bool m_armed = false;
};

// User plus system time of all threads of this process since it began; child processes are not in
// it. Only the difference between two calls means something for a run.
double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

// ok stays false unless ffmpeg printed its benchmark line, and the other fields keep their zeros
// in that case. frames is counted from the written file, not taken from ffmpeg's progress output.
struct CliResult {
    bool ok = false;
    double cpuSeconds = 0;
    double realSeconds = 0;
    int frames = 0;
};

// The same frames (decoded from the recording) piped into the ffmpeg command line.
CliResult encodeWithCli(const QString &recording, QSize size, qint64 bitRate, const QString &out)
{
    // The first ffmpeg decodes the recording to raw BGRA and passes each frame through without
    // duplicating or dropping to fit a rate; the second encodes from the pipe. Raw video carries
    // no header, so size, pixel format and rate must be spelled out for the reader. Only the
    // second process has -benchmark, which keeps the decoding cost out of the comparison. The
    // chained arg() calls fill the lowest-numbered marker left, so their order must follow the
    // numbers and not the positions in the text: the encoder options come last because they are
    // %6.
    const QString script = QStringLiteral(
        "ffmpeg -v error -i '%1' -fps_mode passthrough -f rawvideo -pix_fmt bgra - | "
        "ffmpeg -hide_banner -benchmark -f rawvideo -pix_fmt bgra -s %2x%3 -r 30 -i - "
        "-c:v libx265 -preset ultrafast -x265-params %6 "
        "-b:v %4 -g 60 -pix_fmt yuv420p -color_primaries bt709 -color_trc bt709 -colorspace bt709 "
        "-tag:v hvc1 -y '%5' 2>&1")
                               .arg(recording).arg(size.width()).arg(size.height()).arg(bitRate).arg(out)
                               .arg(QString::fromLatin1(orvanta::host::VideoEncoder::kX265Params));
    QProcess p;
    p.start("bash", {"-c", script});
    // Waits without a time limit, as encoding a long recording can take far longer than the
    // default timeout of 30 s.
    p.waitForFinished(-1);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    CliResult r;
    // ffmpeg writes this line to stderr; the 2>&1 in the script is what brings it into the
    // standard output read above.
    const auto m = QRegularExpression("bench: utime=([0-9.]+)s stime=([0-9.]+)s rtime=([0-9.]+)s").match(text);
    const auto f = QRegularExpression("frame=\\s*([0-9]+)").globalMatch(text);
    if (!m.hasMatch())
        return r;
    r.ok = true;
    // User and system time are added so the figure is comparable with the recorder's CPU time,
    // while rtime is wall time and is kept apart.
    r.cpuSeconds = m.captured(1).toDouble() + m.captured(2).toDouble();
    r.realSeconds = m.captured(3).toDouble();
    QProcess count;
    // ffprobe decodes the video stream to count its frames, and the csv format without section
    // names leaves just the number. If that fails the text is empty and toInt() gives 0, which the
    // caller checks before dividing.
    count.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                            "stream=nb_read_frames", "-of", "csv=p=0", out});
    count.waitForFinished(-1);
    r.frames = count.readAllStandardOutput().trimmed().toInt();
    return r;
}

// One complete measurement for one window size: build the scene, show the window, start captions,
// measure the idle machine, start the recorder, play the script, stop, print, then encode the
// result again with ffmpeg. A step that fails before the recording runs prints its reason and
// returns, so the next size still gets its turn.
void runOnce(QSize size, int seconds, const QString &folder, const QString &speech, bool camera, bool fullStage)
{
    orvanta::host::MainWindow window;
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent component(window.engine());
    component.setData(camera ? kCameraScene : kPresentation, QUrl());
    auto *root = qobject_cast<QQuickItem *>(component.create());
    // The pointer is null both when the QML does not compile and when its root is not a
    // QQuickItem; the size mode and the camera bubble need an item.
    if (!root) {
        std::printf("scene failed: %s\n", qPrintable(component.errorString()));
        return;
    }
    // Declared after the window and the component, so it is destroyed before them when the
    // function ends.
    std::unique_ptr<orvanta::host::WebcamPreviewItem> bubble;
    if (camera) {
        QString markdown;
        // The documents are joined into one text, with a blank line between them so the last
        // paragraph of one does not run into the heading of the next. A file that cannot be opened
        // is left out and the scene is just shorter.
        for (const char *name : { "/docs/channels.md", "/docs/architecture.md", "/README.md" }) {
            QFile file(QStringLiteral(ORVANTA_SOURCE_DIR) + QLatin1String(name));
            if (file.open(QIODevice::ReadOnly))
                markdown += QString::fromUtf8(file.readAll()) + QStringLiteral("\n\n");
        }
        root->setProperty("document", markdown);
        std::printf("camera scene: %lld KB of Markdown, generated camera 640x480 at 30 frames a second %s\n",
            (long long)markdown.toUtf8().size() / 1024, fullStage ? "filling the window" : "in a 336 px bubble");
        auto capture = std::make_shared<orvanta::host::CameraCapture>(
            std::make_unique<orvanta::host::GeneratedFrameSource>(QSize(640, 480), 33));
        bubble = std::make_unique<orvanta::host::WebcamPreviewItem>(capture, root);
        if (fullStage) {
            // The item covers the window from its default position at the origin, and setRound()
            // is not called, which leaves the picture square.
            bubble->setSize(QSizeF(size));
        } else {
            bubble->setSize(QSizeF(336, 336));
            bubble->setRound(true); // as the presenter sees it
            // Keeps the bubble 48 px from the right and bottom edges. In a 1440x900 window that
            // puts its top left corner at 1440 - 336 - 48 = 1056 and 900 - 336 - 48 = 516.
            bubble->setPosition(QPointF(size.width() - 336 - 48, size.height() - 336 - 48));
        }
        bubble->start();
    }
    // The root item already exists, with its properties set, so it is handed over instead of being
    // loaded from a URL.
    window.setContent(QUrl(), &component, root);
    window.setMinimumSize(QSize(100, 100));
    window.resize(size);
    window.setPosition(0, 0);
    window.show();
    // Before the window is exposed the scene graph may draw nothing, and the recording would have
    // no content to measure.
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::printf("window not shown\n");
        return;
    }
    // Lets the first frames and layout settle, so their cost does not fall into the idle
    // measurement or the recorder's start.
    QTest::qWait(500);

    // Built after the window it records, so it is also destroyed first.
    orvanta::host::WindowRecorder recorder(&window);
    // Live captions, as while presenting: the recogniser decodes speech in real time and
    // the recorder writes its transcript.
    auto input = std::make_unique<orvanta::host::WavFileInput>(speech, 1.0);
    orvanta::host::SpeechRecognizer recognizer(std::move(input));
    int captionRuns = 0;
    // The recorder is the context of the connection: the lambda runs in the recorder's thread,
    // whichever thread the signal comes from, and is disconnected when the recorder goes.
    QObject::connect(&recognizer, &orvanta::host::SpeechRecognizer::transcribed, &recorder,
                     [&](const QString &text, bool final) {
                         recorder.noteCaption(text, final);
                         // Interim texts are passed on as well, but only final ones count as a
                         // caption run in the report.
                         captionRuns += final ? 1 : 0;
                     });
    // A failed start is not fatal. The recording still goes on, the caption count stays 0, and the
    // CPU figures then lack the decoding load.
    try {
        recognizer.start(QStringLiteral("en-US"));
    } catch (...) {
        std::printf("captions could not start (no en-US model?): recording without them\n");
    }
    StallWatch stalls;
    // One second of normal running with the scene and captions active gives the baseline for the
    // start and stop stalls. A start stall of 12 ms says little if the same machine shows 11 ms
    // here.
    stalls.arm();
    QTest::qWait(1000);
    const double idleStallMs = stalls.disarm();

    // The size is part of the name, so runs at different sizes leave separate files in the shared
    // folder.
    const QString path = QStringLiteral("%1/bench-%2x%3.mp4").arg(folder).arg(size.width()).arg(size.height());
    // The same value goes to the recorder and later to encodeWithCli(), because the CPU ratio
    // compares equal work only at an equal bit rate.
    const qint64 bitRate = 12'000'000;
    bool started = false;
    bool answered = false;
    stalls.arm();
    QElapsedTimer startClock;
    startClock.start();
    // The answer comes through a callback that writes to locals of this function, which is why the
    // code below waits for it before going on.
    recorder.start({path, true, 1920, bitRate}, [&](std::optional<orvanta::host::RecorderError> e) {
        if (e)
            std::printf("start failed: %s\n", qPrintable(e->description()));
        started = !e;
        answered = true;
    });
    // How long the call itself held the GUI thread. startMs below is the time until the answer
    // arrived, which may be much longer without blocking anything.
    const double startCallMs = startClock.nsecsElapsed() / 1e6;
    QElapsedTimer wait;
    wait.start();
    // qWait() keeps the event loop turning, so the callback can be delivered and the stall timer
    // can beat; a plain sleep would itself show up as a stall. The wait ends after 10 s without an
    // answer.
    while (!answered && wait.elapsed() < 10000)
        QTest::qWait(1);
    const qint64 startMs = startClock.elapsed();
    const double startStallMs = stalls.disarm();
    // Covers a reported error and a missing answer alike, since started is set only by a callback
    // without an error.
    if (!started)
        return;

    // Taken after the start was answered, so setting up the encoder is not part of the CPU spent
    // while recording.
    const double cpu0 = processCpuSeconds();
    // Script, in 12 s cycles: still slide, slide switch + pointer circling, scrolling, switch.
    QElapsedTimer clock;
    clock.start();
    QTimer script;
    // 16 ms gives about 62 updates a second for smooth pointer movement and slide changes, while
    // the camera scene needs just one scroll step every half second.
    script.setInterval(camera ? 500 : 16);
    std::pair<long, long> memoryAtOneMinute { 0, 0 };
    QObject::connect(&script, &QTimer::timeout, [&] {
        // A zero in first doubles as "not sampled yet", so the reading is taken once, at the first
        // tick past one minute. A shorter run leaves it 0 and the report shows 0 MB.
        if (memoryAtOneMinute.first == 0 && clock.elapsed() >= 60000)
            memoryAtOneMinute = residentKb();
        if (camera) {
            // Scrolls on from wherever the document stands. Two steps a second make 240 px a
            // second, or 14,400 px in a minute.
            root->setProperty("scrollY", root->property("scrollY").toDouble() + 120);
            return;
        }
        const double t = std::fmod(clock.elapsed() / 1000.0, 12.0);
        const int cycle = int(clock.elapsed() / 12000);
        // Each cycle moves two slides on, at 3 s and at 9 s, and the next cycle starts where the
        // last one ended: second 10 gives 0 + 1 + 1 = 2 and second 12 gives 1 * 2 = 2, so there is
        // no extra jump at the boundary. The QML takes the number modulo 3.
        root->setProperty("slide", cycle * 2 + (t >= 3 ? 1 : 0) + (t >= 9 ? 1 : 0));
        // Setting the property shows the list and starts its animation, which covers 12,000 px in
        // 20 s; the three seconds used here therefore scroll about 1,800 px.
        root->setProperty("scrolling", t >= 6 && t < 9);
        if (t >= 3 && t < 6) {
            // Two radians a second for three seconds is 6 radians, just short of a full turn. The
            // path is an ellipse with radii of a third of the window: at 1440x900 and t = 3 the
            // angle is 6 and the pointer lands near (1180, 366).
            const double a = t * 2.0;
            const QPoint p(int(size.width() / 2 + std::cos(a) * size.width() / 3), int(size.height() / 2 + std::sin(a) * size.height() / 3));
            QCursor::setPos(window.mapToGlobal(p));
        }
    });
    script.start();
    // The script timer, the animations and the recorder's events all need the event loop, so the
    // run waits in it and not in a sleep.
    while (clock.elapsed() < seconds * 1000)
        QTest::qWait(50);
    script.stop();

    // Read before stop() so that finishing the file does not raise the figure meant to describe
    // the recording.
    const QString loadAtStop = loadAverage();
    std::optional<std::variant<orvanta::host::RecorderStopReply, orvanta::host::RecorderError>> outcome;
    stalls.arm();
    QElapsedTimer stopClock;
    stopClock.start();
    // The reply is either the finished files or an error, kept in one variant; an empty optional
    // means that no answer has come yet.
    recorder.stop([&](auto r) { outcome = r; });
    const double stopCallMs = stopClock.nsecsElapsed() / 1e6;
    while (!outcome)
        QTest::qWait(1);
    const qint64 stopMs = stopClock.elapsed();
    const double stopStallMs = stalls.disarm();
    // Taken after the answer, so frames still queued when stop() was called are paid for in this
    // figure.
    const double processCpu = processCpuSeconds() - cpu0;
    recognizer.stop();
    const auto stats = recorder.stats();
    const double encoderCpu = stats.encoderCpuNs / 1e9;
    auto samples = recorder.guiThreadSamplesUs();
    std::sort(samples.begin(), samples.end());
    // With an even number of samples this is the upper of the two middle ones. The p99 index stays
    // in range for any non-empty list: 200 samples give 198, and a single one gives 0.
    const double medianUs = samples.empty() ? 0 : samples[samples.size() / 2];
    const double p99Us = samples.empty() ? 0 : samples[samples.size() * 99 / 100];
    // Indexed by the numeric value of CapturePath, so the texts must stay in the order of that
    // enumeration.
    const char *pathName[] = {"GL read-back (render thread)", "software scene graph grab (GUI thread)", "window grab (GUI thread)"};
    const QSize out = recorder.outputSize();

    std::printf("-- %dx%d window, %d s, output %dx%d, capture: %s; load average at stop %s (%d cores)\n", size.width(),
                size.height(), seconds, out.width(), out.height(), pathName[int(recorder.capturePath())],
                qPrintable(loadAtStop), QThread::idealThreadCount());
    // get_if gives null when the variant holds the error, which makes the std::get in the other
    // branch valid.
    if (const auto *reply = std::get_if<orvanta::host::RecorderStopReply>(&*outcome))
        std::printf("file %s, %lld ms, sidecar %s, transcript %s (%d caption runs)\n", qPrintable(QFileInfo(reply->mp4).fileName()),
                    (long long)reply->durationMs, reply->m4a ? "written" : "none", reply->vtt ? "written" : "none", captionRuns);
    else
        std::printf("stop failed: %s\n", qPrintable(std::get<orvanta::host::RecorderError>(*outcome).description()));
    const auto memoryAtStop = residentKb();
    std::printf("memory: %.0f MB after 1 minute, %.0f MB at the stop, peak %.0f MB\n", memoryAtOneMinute.first / 1024.0,
        memoryAtStop.first / 1024.0, memoryAtStop.second / 1024.0);
    // May be 0 when nothing on screen changed, hence the check before the percentage is worked
    // out.
    const std::int64_t offered = stats.contentOffered();
    std::printf("content frames offered %lld, encoded %lld, left out %lld (%lld at the encoder's pace, %lld at a full "
                "queue): %.2f %% in the file, %.1f content frames a second; longest gap between frames %.0f ms\n",
                (long long)offered, (long long)stats.contentEncoded, (long long)stats.contentLost(),
                (long long)stats.contentPaced, (long long)stats.contentDropped,
                offered ? 100.0 * stats.contentEncoded / offered : 0.0, stats.contentEncoded / double(seconds),
                stats.longestGapUs / 1000.0);
    std::printf("of the content frames, %lld are camera frames drawn into the last window image on the recording's "
                "threads; %lld window images went into the video with the camera frame after them\n",
                (long long)stats.cameraFrames, (long long)stats.windowMerged);
    std::printf("all frames (content, pointer and keep-alive repeats) taken %lld, encoded %lld, dropped %lld\n",
                (long long)stats.framesTaken, (long long)stats.framesEncoded, (long long)stats.framesDropped);
    std::printf("frame queues' peak memory %.1f MB\n", stats.peakQueueBytes / 1048576.0);
    std::printf("GUI thread longest stall (gap of a 1 ms timer): start %.1f ms (the call returned after %.2f ms, answered "
                "after %lld ms), stop %.1f ms (returned after %.2f ms, answered after %lld ms); the same machine idle, "
                "before start %.1f ms\n",
                startStallMs, startCallMs, (long long)startMs, stopStallMs, stopCallMs, (long long)stopMs, idleStallMs);
    // CPU seconds turned into milliseconds per frame: 12 s over 1,800 encoded frames would be 6.67
    // ms. The same measure is worked out for ffmpeg below, so the two can be divided.
    const double perFrameMs = stats.framesEncoded ? encoderCpu * 1000 / stats.framesEncoded : 0;
    std::printf("recorder CPU (conversion + encoder threads) %.2f s = %.2f ms per encoded frame; encode speed %.1f frames per CPU second\n",
                encoderCpu, perFrameMs, encoderCpu > 0 ? stats.framesEncoded / encoderCpu : 0.0);
    std::printf("  of which the conversion thread (camera, cursor, colour conversion) %.2f ms per frame, drawing the "
                "camera in %.2f ms per camera frame\n",
                stats.framesEncoded ? stats.workerCpuNs / 1e6 / stats.framesEncoded : 0.0,
                stats.cameraFrames ? stats.composeCpuNs / 1e6 / stats.cameraFrames : 0.0);
    // This figure also holds the live speech recognition, which runs inside the same process, so
    // it is not the cost of the recorder alone.
    std::printf("whole process CPU while recording %.2f s (includes the scene graph's own rendering)\n", processCpu);
    std::printf("GUI thread: %.3f ms per taken frame; per grab/pointer check median %.3f ms, p99 %.3f ms (%zu checks)\n",
                stats.framesTaken ? recorder.guiThreadNs() / 1e6 / stats.framesTaken : 0.0, medianUs / 1000, p99Us / 1000,
                samples.size());
    // The read-back time belongs to the OpenGL path; with the two grabbing paths the work is done
    // on the GUI thread and is already in the line above.
    if (recorder.capturePath() == orvanta::host::CapturePath::GlReadBack)
        std::printf("render thread read-back %.2f ms per content frame (includes finishing the frame's GL commands)\n",
                    stats.contentFrames ? recorder.renderThreadNs() / 1e6 / stats.contentFrames : 0.0);

    // Uses the recorder's output size and not the window's, because the raw frames have the
    // dimensions of the video. It must come after stop() has answered, when the file can be
    // decoded. The second file is overwritten for each window size.
    const CliResult cli = encodeWithCli(path, out, bitRate, folder + "/cli.mp4");
    if (!cli.ok) {
        std::printf("ffmpeg command line: failed\n");
        return;
    }
    const double cliPerFrameMs = cli.frames ? cli.cpuSeconds * 1000 / cli.frames : 0;
    std::printf("ffmpeg command line, same %d frames: CPU %.2f s = %.2f ms per frame, %.1f frames per CPU second, "
                "%.1f frames per second of wall time (load average %s)\n",
                cli.frames, cli.cpuSeconds, cliPerFrameMs, cli.cpuSeconds > 0 ? cli.frames / cli.cpuSeconds : 0.0,
                cli.realSeconds > 0 ? cli.frames / cli.realSeconds : 0.0, qPrintable(loadAverage()));
    // Below 1 the recorder is the cheaper one: 6 ms against 8 ms per frame prints 0.75. It prints
    // 0 when ffmpeg's frames could not be counted.
    std::printf("CPU per frame, recorder / command line: %.2f\n", cliPerFrameMs > 0 ? perFrameMs / cliPerFrameMs : 0.0);
}

} // namespace

// Makes the speech once, then runs each window size with it. The renderer is set before the
// application object and any window exist, since Qt Quick settles its backend with the first
// window.
int main(int argc, char **argv)
{
    // The renderer the application would choose here (QT_QUICK_BACKEND picks another).
    orvanta::host::applySceneRenderer(orvanta::host::chooseSceneRenderer(orvanta::host::sceneRendererFacts()));
    QGuiApplication app(argc, argv);
    const int seconds = qEnvironmentVariableIsSet("ORVANTA_BENCH_SECONDS") ? qEnvironmentVariableIntValue("ORVANTA_BENCH_SECONDS") : 60;
    // Holds the speech file and the recordings, and removes them when main() returns.
    QTemporaryDir folder;
    // Speech for the captions, longer than the run.
    const QStringList sentences = {
        "Good morning everyone and thank you for joining this call.",
        "Today I will walk you through the results of the last quarter.",
        "Let us look at the numbers on the next page.",
        "Revenue grew by twelve percent compared to last year.",
        "Most of the growth came from our new customers in Europe.",
        "Please stop me if you have any questions.",
    };
    QStringList script;
    // One round of six sentences for each 15 s of recording, plus one spare: 60 s gives 1 + 4 = 5
    // rounds, or 30 sentences.
    for (int i = 0; i < 1 + seconds / 15; ++i)
        script += sentences;
    const QString speech = folder.filePath("speech.wav");
    QProcess vmic;
    vmic.start(QStringLiteral(ORVANTA_SOURCE_DIR "/scripts/vmic"), QStringList{"speech", speech} + script);
    // The captions feed on this file, so without it the benchmark ends here instead of reporting a
    // recording with less load.
    if (!vmic.waitForFinished(120000) || vmic.exitCode() != 0) {
        std::printf("could not make the speech for the captions (flite)\n");
        return 1;
    }
    QList<QSize> sizes = {QSize(1440, 900), QSize(1920, 1200)};
    if (qEnvironmentVariableIsSet("ORVANTA_BENCH_SIZES")) {
        // The variable replaces the default sizes instead of adding to them. "1920x1200,1280x720"
        // gives two runs, each part being cut at the "x".
        sizes.clear();
        for (const QString &s : qEnvironmentVariable("ORVANTA_BENCH_SIZES").split(u','))
            sizes << QSize(s.section(u'x', 0, 0).toInt(), s.section(u'x', 1, 1).toInt());
    }
    const QString scene = qEnvironmentVariable("ORVANTA_BENCH_SCENE");
    const bool fullStage = scene == QLatin1String("fullstage");
    // The full-stage scene is the camera scene with a different layout, so it switches both flags
    // on. Any other value, or none, plays the scripted slides.
    for (QSize size : sizes)
        runOnce(size, seconds, folder.path(), speech, fullStage || scene == QLatin1String("camera"), fullStage);
    return 0;
}
