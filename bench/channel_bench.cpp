// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the channel layer: codec throughput and a full call round trip.
#include <orvanta/channel/methodchannel.h>

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace orvanta::channel;

namespace {

// Measures encoding, decoding and a complete call on one fixed reply-shaped message or a small
// echo. The codec benchmarks work on plain bytes, while the round trip joins two MethodChannels
// through one Messenger and turns the Qt event loop until the answer is in. The application object
// in main() must therefore exist before the benchmarks run.
Value typicalReply()
{
    // Shape of a recorder stop reply plus a list, the largest routine message.
    ValueList recents;
    for (int i = 0; i < 20; ++i)
        recents.push_back(ValueMap{{"path", QStringLiteral("/home/user/recordings/client-%1.mp4").arg(i)},
                                   {"durationMs", std::int64_t(600000 + i)},
                                   {"sizeBytes", std::int64_t(1) << 30}});
    return ValueMap{{"path", "/home/user/recordings/a.mp4"}, {"m4a", Value()}, {"recent", recents}};
}

void BM_Encode(benchmark::State &state)
{
    const Value v = typicalReply();
    for (auto _ : state)
        benchmark::DoNotOptimize(codec::encode(v));
    // The size comes from one more encode after the timed loop, so it doesn't affect the timing.
    state.SetBytesProcessed(state.iterations() * codec::encode(v).size());
}
BENCHMARK(BM_Encode);

void BM_Decode(benchmark::State &state)
{
    // Encoded once, outside the loop, so only decoding is timed.
    const QByteArray bytes = codec::encode(typicalReply());
    for (auto _ : state)
        benchmark::DoNotOptimize(codec::decode(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_Decode);

void BM_CallRoundTrip(benchmark::State &state)
{
    Messenger messenger;
    MethodChannel host(messenger.host(), "bench");
    host.setMethodCallHandler([](const MethodCall &call, const MethodResultSink &r) { r.success(call.arguments); });
    MethodChannel app(messenger.app(), "bench");
    for (auto _ : state) {
        // The reply callback holds a reference to this local, so the iteration must not end before
        // the reply has arrived.
        bool done = false;
        app.invokeMethod("echo", ValueMap{{"path", "/tmp/x"}}, [&](MethodResult) { done = true; });
        while (!done)
            QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_CallRoundTrip);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
