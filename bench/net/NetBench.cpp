// Throughput of asynchronous requests delivered on the drawing thread, against the same requests
// sent synchronously one after another (measured in the same run), and the cost of signing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Classes/net/ServiceStandIn.h"
#include "LoopbackResponder.h"
#include "engine/Stage.h"
#include "net/MainThreadRequestAsyncDelegate.h"
#include "net/Request.h"
#include "service/CatalogRequest.h"
#include "service/CryptoUtils.h"
#include "service/DeploymentSettings.h"
#include "service/TarveloRequest.h"

namespace {

constexpr int kRequests = 200;

ServiceStandIn& standIn() {
    static ServiceStandIn server;
    // A static initialiser runs once, and here after the server's own, which matters because the
    // URLs are built from the running server's base().
    static bool configured = [] {
        DeploymentSettings::Values v;
        v.apiBaseUrl = server.base() + "/es/api";
        v.apiBaseUrlBr = server.base() + "/br/api";
        v.mmoBaseUrl = server.base() + "/mmo/";
        v.accessKeyId = "AKIDTEST0123456789AB";
        v.signingSecret = "c2IgieP7GQUxH42ltyriq4P7EJOcgy49CAL2gh==";
        DeploymentSettings::sharedSettings()->setValues(v);
        return true;
    }();
    (void)configured;
    return server;
}

// Puts each request in one of two places, finished or failures, so their sum tells how many have
// reported back. The members have no lock: they count on callbacks arriving on the thread that
// reads them.
class CountingDelegate : public httphelper::MainThreadRequestAsyncDelegate {
public:
    std::vector<long> finished;
    int failures = 0;
    bool offThread = false;
    void onMainThreadRequestFinish(long tag, const httphelper::Response&) override {
        // Once set it stays set, so a single delivery on the wrong thread is enough to fail the
        // benchmark.
        offThread |= !eng::Stage::instance()->isDrawingThread();
        finished.push_back(tag);
    }
    void onMainThreadRequestError(long, const httphelper::Response&) override { ++failures; }
};

// Returns the seconds that kRequests blocking sends take, each starting after the last one ended.
// The request is initialised before the clock starts, so its setup is not counted.
double sendSynchronously() {
    CatalogRequest request;
    request.init();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRequests; ++i) {
        httphelper::Response response;
        request.send(response);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_AsyncRequestsDeliveredOnDrawingThread(benchmark::State& state) {
    if (!standIn().running()) {
        state.SkipWithError("the service stand-in did not start");
        return;
    }
    // The benchmark's own thread takes the role of the drawing thread: it runs the frames below,
    // and the delegate compares deliveries against it.
    eng::Stage::instance()->bindDrawingThread();
    // Measured once, ahead of the timed loop, so it adds nothing to the benchmark's reported time.
    const double syncSeconds = sendSynchronously();
    double asyncSeconds = 0;
    for (auto _ : state) {
        // The delegate is handed out by pointer and lives for one iteration only; the wait below
        // for all kRequests reports is what keeps it alive long enough.
        CountingDelegate delegate;
        CatalogRequest request;
        request.init();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRequests; ++i) {
            request.sendAsync(i, &delegate);
        }
        // Failures count towards the total too, otherwise one failed request would keep this loop
        // running for ever.
        while (static_cast<int>(delegate.finished.size()) + delegate.failures < kRequests) {
            eng::Stage::instance()->frame(1.f / 60.f);
            // Gives the processor to other threads between frames; it also means that completion
            // is noticed in steps of at least 200 microseconds.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        asyncSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (delegate.failures > 0 || delegate.offThread) {
            state.SkipWithError("a request failed or was delivered off the drawing thread");
            break;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    // Guards the divisions when no iteration was completed.
    if (iterations > 0 && asyncSeconds > 0) {
        state.counters["async_req_per_s"] = kRequests * iterations / asyncSeconds;
        state.counters["sync_req_per_s"] = kRequests / syncSeconds;
        // For example, 3 iterations in 0.6 s are 600 / 0.6 = 1000 requests a second; if the
        // synchronous 200 took 2 s, that is 100 a second and the ratio is 10.
        state.counters["async_vs_sync"] = (kRequests * iterations / asyncSeconds) / (kRequests / syncSeconds);
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}
// Wall-clock time is used because the work is mostly waiting, which this thread's processor time
// would leave out.
BENCHMARK(BM_AsyncRequestsDeliveredOnDrawingThread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The same 200 GETs against the in-process responder, asynchronously through the worker pool (results
// delivered on the drawing thread) and one after another on the calling thread, with and without a
// simulated latency. Run the pairs interleaved and repeated; compare the medians.
LoopbackResponder& responder() {
    // One server serves all the benchmarks below, so its latency setting and its connection count
    // carry over from one to the next.
    static LoopbackResponder server;
    return server;
}

// Unlike CountingDelegate, delivered includes the failures, so the waiting loop needs to look at
// this one number only.
class TagDelegate : public httphelper::MainThreadRequestAsyncDelegate {
public:
    int delivered = 0;
    int failures = 0;
    bool offThread = false;
    void onMainThreadRequestFinish(long, const httphelper::Response&) override {
        offThread |= !eng::Stage::instance()->isDrawingThread();
        ++delivered;
    }
    void onMainThreadRequestError(long, const httphelper::Response&) override {
        ++delivered;
        ++failures;
    }
};

// Shared by both runners so that the asynchronous and the sequential side send the same request.
bool initResponderRequest(httphelper::Request& request) {
    return request.init(responder().base() + "/bench", {}, 10, httphelper::Request::kMethodGet);
}

void runAsyncRequests(benchmark::State& state, int latencyMilliseconds) {
    if (!responder().running()) {
        state.SkipWithError("the loopback responder did not start");
        return;
    }
    // Set on every run, zero included, because the shared responder still holds the value of the
    // previous benchmark.
    responder().setLatencyMilliseconds(latencyMilliseconds);
    eng::Stage::instance()->bindDrawingThread();
    for (auto _ : state) {
        TagDelegate delegate;
        httphelper::Request request;
        initResponderRequest(request);
        for (int i = 0; i < kRequests; ++i) {
            request.sendAsync(i, &delegate);
        }
        // Leaving only after the last delivery also ensures that no callback can reach the
        // delegate after it is destroyed.
        while (delegate.delivered < kRequests) {
            eng::Stage::instance()->frame(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        if (delegate.failures > 0 || delegate.offThread) {
            state.SkipWithError("a request failed or was delivered off the drawing thread");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
    // The responder's total since it started, so it includes connections opened by benchmarks that
    // ran earlier in the process.
    state.counters["connections"] = responder().acceptedConnections();
}

// Each request waits out the full delay before the next one starts: at 20 ms, 200 requests take at
// least 4 s per iteration.
void runSequentialRequests(benchmark::State& state, int latencyMilliseconds) {
    if (!responder().running()) {
        state.SkipWithError("the loopback responder did not start");
        return;
    }
    responder().setLatencyMilliseconds(latencyMilliseconds);
    for (auto _ : state) {
        httphelper::Request request;
        initResponderRequest(request);
        for (int i = 0; i < kRequests; ++i) {
            httphelper::Response response;
            // Stops at the first failure, since a request that fails early would make the run look
            // faster than it is.
            if (!request.send(response)) {
                state.SkipWithError("a request failed");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_RequestsAsyncLatency20ms(benchmark::State& state) {
    runAsyncRequests(state, 20);
}
BENCHMARK(BM_RequestsAsyncLatency20ms)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_RequestsSequentialLatency20ms(benchmark::State& state) {
    runSequentialRequests(state, 20);
}
BENCHMARK(BM_RequestsSequentialLatency20ms)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_RequestsAsyncNoLatency(benchmark::State& state) {
    runAsyncRequests(state, 0);
}
BENCHMARK(BM_RequestsAsyncNoLatency)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_RequestsSequentialNoLatency(benchmark::State& state) {
    runSequentialRequests(state, 0);
}
BENCHMARK(BM_RequestsSequentialNoLatency)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_SignOneRequest(benchmark::State& state) {
    // Called for its side effect: it puts the signing settings in place before the first
    // signature.
    standIn();
    // Baseline in the same run: one bare HMAC-SHA256 over a text of the same length.
    const std::string text = "POST AKIDTEST0123456789AB 2015/03/07 18:05:09";
    const auto start = std::chrono::steady_clock::now();
    const int baselineRounds = 20000;
    for (int i = 0; i < baselineRounds; ++i) {
        benchmark::DoNotOptimize(
            CryptoUtils::hmacSha256Hex("c2IgieP7GQUxH42ltyriq4P7EJOcgy49CAL2gh==", text));
    }
    const double hmacSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / baselineRounds;
    // A clock of its own around the whole loop, because the ratio below needs the seconds per
    // signature as a number inside this function.
    const auto loopStart = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::vector<std::string> headers;
        TarveloRequest::appendHeaderSignature(headers, TarveloRequest::kMethodPost);
        benchmark::DoNotOptimize(headers);
    }
    const double signSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count() /
        static_cast<double>(state.iterations());
    state.counters["bare_hmac_ns"] = hmacSeconds * 1e9;
    // Signing in 3 microseconds against a bare HMAC of 2 gives 1.5; the part above 1 is the cost
    // of everything around the hash.
    state.counters["sign_vs_bare_hmac"] = signSeconds / hmacSeconds;
}
BENCHMARK(BM_SignOneRequest);

}  // namespace
