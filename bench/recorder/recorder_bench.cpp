// SPDX-License-Identifier: GPL-3.0-or-later
// Records a scripted presentation (slide switches, scrolling, a moving pointer) with the
// window recorder and prints frames taken/encoded/dropped, CPU per encoded frame and
// GUI-thread time per frame; then encodes the same frames with the ffmpeg command line
// (same preset, bit rate and frame threads) and prints the CPU ratio. Asserts nothing.
// ORVANTA_BENCH_SECONDS shortens the 60 s run; QT_QUICK_BACKEND=software selects the
// software scene graph.
#include "recorder/windowrecorder.h"
#include "window/mainwindow.h"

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

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

struct CliResult {
    bool ok = false;
    double cpuSeconds = 0;
    double realSeconds = 0;
    int frames = 0;
};

// The same frames (decoded from the recording) piped into the ffmpeg command line.
CliResult encodeWithCli(const QString &recording, QSize size, qint64 bitRate, const QString &out)
{
    const QString script = QStringLiteral(
        "ffmpeg -v error -i '%1' -fps_mode passthrough -f rawvideo -pix_fmt bgra - | "
        "ffmpeg -hide_banner -benchmark -f rawvideo -pix_fmt bgra -s %2x%3 -r 30 -i - "
        "-c:v libx265 -preset ultrafast -tune zerolatency -x265-params frame-threads=2:log-level=error "
        "-b:v %4 -g 60 -pix_fmt yuv420p -color_primaries bt709 -color_trc bt709 -colorspace bt709 "
        "-tag:v hvc1 -y '%5' 2>&1")
                               .arg(recording).arg(size.width()).arg(size.height()).arg(bitRate).arg(out);
    QProcess p;
    p.start("bash", {"-c", script});
    p.waitForFinished(-1);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    CliResult r;
    const auto m = QRegularExpression("bench: utime=([0-9.]+)s stime=([0-9.]+)s rtime=([0-9.]+)s").match(text);
    const auto f = QRegularExpression("frame=\\s*([0-9]+)").globalMatch(text);
    if (!m.hasMatch())
        return r;
    r.ok = true;
    r.cpuSeconds = m.captured(1).toDouble() + m.captured(2).toDouble();
    r.realSeconds = m.captured(3).toDouble();
    QProcess count;
    count.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                            "stream=nb_read_frames", "-of", "csv=p=0", out});
    count.waitForFinished(-1);
    r.frames = count.readAllStandardOutput().trimmed().toInt();
    return r;
}

void runOnce(QSize size, int seconds, const QString &folder)
{
    orvanta::host::MainWindow window;
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent component(window.engine());
    component.setData(kPresentation, QUrl());
    auto *root = qobject_cast<QQuickItem *>(component.create());
    if (!root) {
        std::printf("scene failed: %s\n", qPrintable(component.errorString()));
        return;
    }
    window.setContent(QUrl(), &component, root);
    window.setMinimumSize(QSize(100, 100));
    window.resize(size);
    window.setPosition(0, 0);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::printf("window not shown\n");
        return;
    }
    QTest::qWait(500);

    orvanta::host::WindowRecorder recorder(&window);
    const QString path = QStringLiteral("%1/bench-%2x%3.mp4").arg(folder).arg(size.width()).arg(size.height());
    const qint64 bitRate = 12'000'000;
    bool started = false;
    recorder.start({path, false, 1920, bitRate}, [&](std::optional<orvanta::host::RecorderError> e) {
        if (e)
            std::printf("start failed: %s\n", qPrintable(e->description()));
        started = !e;
    });
    QElapsedTimer wait;
    wait.start();
    while (!started && wait.elapsed() < 10000)
        QTest::qWait(10);
    if (!started)
        return;

    const double cpu0 = processCpuSeconds();
    // Script, in 12 s cycles: still slide, slide switch + pointer circling, scrolling, switch.
    QElapsedTimer clock;
    clock.start();
    QTimer script;
    script.setInterval(16);
    QObject::connect(&script, &QTimer::timeout, [&] {
        const double t = std::fmod(clock.elapsed() / 1000.0, 12.0);
        const int cycle = int(clock.elapsed() / 12000);
        root->setProperty("slide", cycle * 2 + (t >= 3 ? 1 : 0) + (t >= 9 ? 1 : 0));
        root->setProperty("scrolling", t >= 6 && t < 9);
        if (t >= 3 && t < 6) {
            const double a = t * 2.0;
            const QPoint p(int(size.width() / 2 + std::cos(a) * size.width() / 3), int(size.height() / 2 + std::sin(a) * size.height() / 3));
            QCursor::setPos(window.mapToGlobal(p));
        }
    });
    script.start();
    while (clock.elapsed() < seconds * 1000)
        QTest::qWait(50);
    script.stop();

    std::optional<std::variant<orvanta::host::RecorderStopReply, orvanta::host::RecorderError>> outcome;
    recorder.stop([&](auto r) { outcome = r; });
    while (!outcome)
        QTest::qWait(10);
    const double processCpu = processCpuSeconds() - cpu0;
    const auto stats = recorder.stats();
    const double encoderCpu = stats.encoderCpuNs / 1e9;
    auto samples = recorder.guiThreadSamplesUs();
    std::sort(samples.begin(), samples.end());
    const double medianUs = samples.empty() ? 0 : samples[samples.size() / 2];
    const double p99Us = samples.empty() ? 0 : samples[samples.size() * 99 / 100];
    const char *pathName[] = {"GL read-back (render thread)", "software scene graph grab (GUI thread)", "window grab (GUI thread)"};
    const QSize out = recorder.outputSize();

    std::printf("-- %dx%d window, %d s, output %dx%d, capture: %s\n", size.width(), size.height(), seconds, out.width(),
                out.height(), pathName[int(recorder.capturePath())]);
    std::printf("frames taken %lld (content %lld), encoded %lld, dropped %lld\n", (long long)stats.framesTaken,
                (long long)stats.contentFrames, (long long)stats.framesEncoded, (long long)stats.framesDropped);
    const double perFrameMs = stats.framesEncoded ? encoderCpu * 1000 / stats.framesEncoded : 0;
    std::printf("recorder CPU (conversion + encoder threads) %.2f s = %.2f ms per encoded frame; encode speed %.1f frames per CPU second\n",
                encoderCpu, perFrameMs, encoderCpu > 0 ? stats.framesEncoded / encoderCpu : 0.0);
    std::printf("  of which the conversion thread (cursor, colour conversion, encoder calls) %.2f ms per frame\n",
                stats.framesEncoded ? stats.workerCpuNs / 1e6 / stats.framesEncoded : 0.0);
    std::printf("whole process CPU while recording %.2f s (includes the scene graph's own rendering)\n", processCpu);
    std::printf("GUI thread: %.3f ms per taken frame; per grab/pointer check median %.3f ms, p99 %.3f ms (%zu checks)\n",
                stats.framesTaken ? recorder.guiThreadNs() / 1e6 / stats.framesTaken : 0.0, medianUs / 1000, p99Us / 1000,
                samples.size());
    if (recorder.capturePath() == orvanta::host::CapturePath::GlReadBack)
        std::printf("render thread read-back %.2f ms per content frame (includes finishing the frame's GL commands)\n",
                    stats.contentFrames ? recorder.renderThreadNs() / 1e6 / stats.contentFrames : 0.0);

    const CliResult cli = encodeWithCli(path, out, bitRate, folder + "/cli.mp4");
    if (!cli.ok) {
        std::printf("ffmpeg command line: failed\n");
        return;
    }
    const double cliPerFrameMs = cli.frames ? cli.cpuSeconds * 1000 / cli.frames : 0;
    std::printf("ffmpeg command line, same %d frames: CPU %.2f s = %.2f ms per frame, %.1f frames per CPU second\n", cli.frames,
                cli.cpuSeconds, cliPerFrameMs, cli.cpuSeconds > 0 ? cli.frames / cli.cpuSeconds : 0.0);
    std::printf("CPU per frame, recorder / command line: %.2f\n", cliPerFrameMs > 0 ? perFrameMs / cliPerFrameMs : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int seconds = qEnvironmentVariableIsSet("ORVANTA_BENCH_SECONDS") ? qEnvironmentVariableIntValue("ORVANTA_BENCH_SECONDS") : 60;
    QTemporaryDir folder;
    for (QSize size : {QSize(1440, 900), QSize(1920, 1200)})
        runOnce(size, seconds, folder.path());
    return 0;
}
