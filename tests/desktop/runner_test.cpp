/*
 * Runs whole scenarios through the desktop runner and judges them by what they leave behind:
 * screenshots, scene dumps, the host log, the exit status and the error text. The fixture writes a
 * script into a temporary folder, builds headless options around it and starts a new runner for
 * it; tests that need their own scene set it on a runner directly. A status of 0 means the script
 * ran through, 1 that a command failed on the way, and 2 that an input was refused before the
 * start.
 */
#include "Classes/net/ServiceStandIn.h"
#include "engine/Ptr.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/controls/InputBox.h"
#include "engine/controls/InputBoxListener.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SurfaceCache.h"
#include "engine/testing/Loop.h"
#include "net/MainThreadRequestAsyncDelegate.h"
#include "net/Request.h"
#include "tarvelo/DesktopRunner.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Reads in binary mode, so screenshots can be compared byte for byte. A file that cannot be opened
// gives an empty string, not a failure, so callers have to rule that out themselves.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and the
// runner can read it at once. Existing content is replaced; a missing parent folder is not
// created.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Searches depth first, the node itself before its children, and returns the first match or null.
// The result points into the tree passed in, so the caller must keep that dump alive while using
// it. A node without "children" is a leaf: the lookup on a const value gives null, and the loop
// runs zero times.
const Json::Value* findNamed(const Json::Value& node, const std::string& name) {
    if (!node.isObject()) {
        return nullptr;
    }
    if (node.get("name", "").asString() == name) {
        return &node;
    }
    for (const Json::Value& child : node["children"]) {
        if (const Json::Value* found = findNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

class RunnerTest : public ::testing::Test {
protected:
    // Builds options for an 800x600 run. The script goes to the same file name on each call, so a
    // second call within a test overwrites the first script; run the first one before preparing
    // the next.
    RunnerOptions headless(const std::string& script) {
        RunnerOptions o;
        o.headless = true;
        o.windowWidth = 800;
        o.windowHeight = 600;
        o.dataDir = dir_.file("data");
        // The temporary folder itself serves as the resource folder, because the runner refuses
        // one that does not exist.
        o.resourcesDir = dir_.path();
        o.scriptFile = dir_.file("scenario.scn");
        writeFile(o.scriptFile, script);
        return o;
    }
    // Uses a new runner for each call and copies its error out before the runner is destroyed.
    // Without an error pointer the message is dropped.
    int run(const RunnerOptions& o, std::string* error = nullptr) {
        DesktopRunner runner;
        const int status = runner.run(o);
        if (error) {
            *error = runner.error();
        }
        return status;
    }

    eng::test::TempDir dir_;
};

TEST_F(RunnerTest, TapsScreenshotAndDumpInWindowPixels) {
    const std::string shot = dir_.file("shots/tap.png");
    const std::string dumpFile = dir_.file("tap.json");
    RunnerOptions o = headless(
        "# two taps, the second moves the marker\n"
        "tap 100 100\n"
        "wait 0.5\n"
        "tap 400 300\n"
        "screenshot " +
        shot +
        "\n"
        "dump " +
        dumpFile + "\n");
    std::string error;
    ASSERT_EQ(run(o, &error), 0) << error;

    // 800x600 pixels show 1024x768 design units: the marker (24 units) is 18.75 pixels wide at the tap.
    eng::Ptr<eng::Bitmap> image(eng::Bitmap::createFromFile(shot));
    // Stops here if the screenshot is missing, as the checks below would go through a null
    // pointer.
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 800);
    EXPECT_EQ(image->height(), 600);
    const eng::RGBA8 magenta(255, 0, 255, 255);
    // The marker spans 18.75 / 2 = 9.375 pixels either side of the tap, so x runs from 390.625 to
    // 409.375 and y from 290.625 to 309.375. Pixel (392, 292) lies just inside a corner, and y =
    // 312 just below the lower edge.
    EXPECT_EQ(image->pixel(400, 300), magenta);
    EXPECT_EQ(image->pixel(392, 292), magenta);
    EXPECT_NE(image->pixel(400, 312), magenta);
    EXPECT_NE(image->pixel(100, 100), magenta);  // it moved away from the first tap

    Json::Value dump;
    std::istringstream in(readFile(dumpFile));
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &dump, nullptr));
    EXPECT_EQ(dump["scene"]["class"].asString(), "DemoScene");
    // The dump keeps this key apart from the scene; it is null when there is no notification.
    EXPECT_TRUE(dump["notification"].isNull());
    const Json::Value* counter = findNamed(dump["scene"], "demo.counter");
    ASSERT_TRUE(counter);
    EXPECT_EQ((*counter)["text"].asString(), "taps: 2");
    EXPECT_EQ((*counter)["class"].asString(), "TextNode");
    const Json::Value* marker = findNamed(dump["scene"], "demo.marker");
    ASSERT_TRUE(marker);
    EXPECT_TRUE((*marker)["visible"].asBool());
    EXPECT_EQ((*marker)["z"].asInt(), 3);
    EXPECT_EQ((*marker)["opacity"].asInt(), 255);
    const Json::Value& b = (*marker)["bounds"];
    // Bounds are given in window pixels with the corner nearest the origin, hence the tap point
    // less half the marker's width.
    EXPECT_NEAR(b["x"].asDouble(), 400 - 9.375, 0.01);
    EXPECT_NEAR(b["y"].asDouble(), 300 - 9.375, 0.01);
    EXPECT_NEAR(b["w"].asDouble(), 18.75, 0.01);
    EXPECT_NEAR(b["h"].asDouble(), 18.75, 0.01);
}

// Reports unreadable JSON as a failure but still returns, so the caller goes on with whatever was
// parsed and needs its own checks.
Json::Value readJson(const std::string& path) {
    Json::Value v;
    std::istringstream in(readFile(path));
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &v, nullptr)) << path;
    return v;
}

TEST_F(RunnerTest, TwoFingersSpreadingScaleTheEmblem) {
    // The fingers start 100 pixels apart and end 200 apart around the same centre (400, 300), so
    // the gesture scales without shifting. Dumps before and after give the two sizes to compare.
    RunnerOptions o = headless("dump " + dir_.file("before.json") +
                               "\n"
                               "touch down 0 350 300\ntouch down 1 450 300\n"
                               "touch move 0 300 300\ntouch move 1 500 300\n"
                               "touch up 0 300 300\ntouch up 1 500 300\n"
                               "dump " +
                               dir_.file("after.json") + "\n");
    std::string error;
    ASSERT_EQ(run(o, &error), 0) << error;
    // Both dumps are kept in locals because the pointers from findNamed point into them.
    const Json::Value beforeDump = readJson(dir_.file("before.json"));
    const Json::Value afterDump = readJson(dir_.file("after.json"));
    const Json::Value* before = findNamed(beforeDump["scene"], "demo.emblem");
    const Json::Value* after = findNamed(afterDump["scene"], "demo.emblem");
    const Json::Value* counter = findNamed(afterDump["scene"], "demo.counter");
    // A missing node gives a null pointer, so this has to stop the test before the pointers are
    // used.
    ASSERT_TRUE(before && after && counter);
    // Twice the spread is twice the size; the turning adds at most a factor of sqrt(2) either way.
    EXPECT_GT((*after)["bounds"]["w"].asDouble(), 1.4 * (*before)["bounds"]["w"].asDouble());
    // The fingers of the pinch did not count as taps.
    EXPECT_EQ((*counter)["text"].asString(), "taps: 0");
}

TEST_F(RunnerTest, ShowsASceneDocumentAlone) {
    // The document is valid but lists no nodes, so whatever children the dump shows were added by
    // the scene that displays it.
    const std::string doc = dir_.file("empty.plhs");
    writeFile(doc,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
              "<key>NODES_INFO</key><array/></dict></plist>\n");
    RunnerOptions o = headless("dump " + dir_.file("doc.json") + "\n");
    o.documentPath = doc;
    std::string error;
    ASSERT_EQ(run(o, &error), 0) << error;
    // Copies the "scene" part out, since the value returned by readJson is gone at the end of this
    // statement.
    const Json::Value scene = readJson(dir_.file("doc.json"))["scene"];
    EXPECT_EQ(scene["class"].asString(), "DocumentScene");
    ASSERT_EQ(scene["children"].size(), 2u);
    EXPECT_EQ(scene["children"][0]["class"].asString(), "FillPlane");
}

TEST_F(RunnerTest, SameScenarioGivesByteIdenticalScreenshots) {
    std::string shots[2];
    // Both passes run the same script in the same process and differ just in the output file. The
    // script mixes waiting, dragging, a two-finger gesture and a tap, so that timing or state
    // carried over from the first run would show up in the second picture.
    for (int i = 0; i < 2; ++i) {
        shots[i] = dir_.file("run" + std::to_string(i) + ".png");
        RunnerOptions o = headless(
            "wait 1.25\n"
            "drag 100 500 300 400 0.5\n"
            "touch down 0 200 200\ntouch down 1 600 400\n"
            "touch move 0 150 150\ntouch move 1 650 450\n"
            "touch up 0 150 150\ntouch up 1 650 450\n"
            "tap 500 100\nwait 0.7\n"
            "screenshot " +
            shots[i] + "\n");
        std::string error;
        ASSERT_EQ(run(o, &error), 0) << error;
    }
    const std::string a = readFile(shots[0]);
    // Without a minimum size, two missing files would both read as empty strings and pass as
    // identical.
    EXPECT_GT(a.size(), 1000u);
    EXPECT_EQ(a, readFile(shots[1]));
}

TEST_F(RunnerTest, HostCallbacksAndKeysReachTheHostLog) {
    // Mixes a callback named outright with the three keys, because both kinds must end up in the
    // log as callbacks. The compass line gives just a method name; the class in front of it in the
    // log is found by the runner.
    RunnerOptions o = headless(
        "host nativeOnCompassUpdate 90\n"
        "key back\nkey background\nkey foreground\n"
        "settle 0.5\n");
    // Lies in a subfolder that the test does not create, so the runner has to make it.
    o.hostLogFile = dir_.file("logs/host.log");
    std::string error;
    ASSERT_EQ(run(o, &error), 0) << error;
    // One JSON object per line; the callbacks in the order the scenario gave them.
    std::vector<std::string> callbacks;
    std::istringstream log(readFile(o.hostLogFile));
    for (std::string line; std::getline(log, line);) {
        Json::Value record;
        std::istringstream in(line);
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &record, nullptr)) << line;
        // The log may hold other kinds of records too; they must parse as JSON but are not
        // compared.
        if (record["kind"] == "callback") {
            callbacks.push_back(record["class"].asString() + "." + record["method"].asString());
        }
    }
    // The three keys turn up as Tarvelo callbacks: back, then entering the background, then
    // entering the foreground.
    EXPECT_EQ(callbacks, (std::vector<std::string>{
                             "CompassReader.nativeOnCompassUpdate", "Tarvelo.nativeOnBackKeyPressed",
                             "Tarvelo.nativeOnWillEnterBackground", "Tarvelo.nativeOnDidEnterForeground"}));
}

// Results of one request as the screen that sent it sees them.
struct RequestRecorder : httphelper::MainThreadRequestAsyncDelegate {
    // Keeps the body as text and ignores the number passed with it, as the test sends a single
    // request.
    void onMainThreadRequestFinish(long, const httphelper::Response& response) override {
        finished.push_back(std::string(response.body.begin(), response.body.end()));
    }
    std::vector<std::string> finished;
};

TEST_F(RunnerTest, SettleWaitsForARequestStillOnItsWay) {
    ServiceStandIn service;
    ASSERT_TRUE(service.running());
    // Tells the local service to hold back its answer on this path for half a second, long enough
    // for a settle that looks just at queued results to end too early.
    Json::Value slow;
    slow["path"] = "/slow";
    slow["status"] = 200;
    slow["body"] = "late";
    slow["delay"] = 0.5;
    ASSERT_TRUE(service.fault(slow));

    // Declared before the runner, so it is destroyed after it and the pointer handed to sendAsync
    // stays valid for the whole run.
    RequestRecorder recorder;
    DesktopRunner runner;
    // The request is sent while the first scene is being built, so it is already on its way when
    // the script reaches settle.
    runner.setFirstScene([&]() {
        httphelper::Request request;
        EXPECT_TRUE(request.init(service.base() + "/slow", {}, 5, httphelper::Request::kMethodGet));
        EXPECT_TRUE(request.sendAsync(1, &recorder));
        return eng::SceneRoot::create();
    });
    // The 10 is an upper limit, not a fixed wait: settle ends once nothing is left to wait for.
    ASSERT_EQ(runner.run(headless("settle 10\n")), 0) << runner.error();
    // The transfer had no result queued for most of its half second: settle waited for the transfer.
    EXPECT_EQ(recorder.finished, std::vector<std::string>{"late"});
    EXPECT_EQ(httphelper::Request::inFlightCount(), 0);
}

TEST_F(RunnerTest, BackgroundDecodesLandOnTheSameSimulatedFrameEveryRun) {
    // A picture big enough that its decode outlasts several frames run at full speed.
    std::vector<uint8_t> noise(1200 * 900 * 4);
    // Scrambles the index so that neighbouring bytes differ widely (index 0 gives 0, index 1 gives
    // 187). A plain picture would compress to almost nothing and decode too quickly for this test.
    for (size_t i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    }
    eng::Ptr<eng::Bitmap> big(eng::Bitmap::createFromPixels(1200, 900, 4, noise.data()));
    ASSERT_TRUE(big->savePng(dir_.file("big.png")));
    std::vector<int> landedAt;
    // Two runs of the same scene: real decoding time may differ between them, but the frame in
    // which the picture arrives may not.
    for (int run = 0; run < 2; ++run) {
        int frames = 0;
        // Stays -1 if the load never reports back, which the check after the loop picks up.
        int landed = -1;
        DesktopRunner runner;
        runner.setFirstScene([&]() {
            eng::SceneRoot* scene = eng::SceneRoot::create();
            scene->scheduleTick();
            // The cache is shared by both runs, so the picture is dropped first; otherwise the
            // second run would find it already loaded and decode nothing.
            eng::SurfaceCache::instance()->removeKey(dir_.file("big.png"));
            eng::SurfaceCache::instance()->loadAsync(dir_.file("big.png"), [&](eng::Surface* s) {
                EXPECT_NE(s, nullptr);
                landed = frames;
            });
            // With an interval of 0 this counts on each frame, which gives the load callback a
            // frame number to record.
            eng::Stage::instance()->scheduler()->every(
                scene, [&](float) { ++frames; }, "count", 0.f);
            return scene;
        });
        ASSERT_EQ(runner.run(headless("wait 0.2\n")), 0) << runner.error();
        landedAt.push_back(landed);
    }
    // Rules out two runs that both ended at -1, which the comparison for equality would accept.
    EXPECT_GE(landedAt[0], 0);
    EXPECT_EQ(landedAt[0], landedAt[1]);
    EXPECT_LE(landedAt[0], 2);
}

// Writes down the box's events as plain strings in the order they arrive, so that a test can
// compare the whole sequence at once.
struct BoxEvents : eng::InputBoxListener {
    void editingBegan(eng::InputBox*) override { events.push_back("began"); }
    void editingEnded(eng::InputBox*) override { events.push_back("ended"); }
    void textChanged(eng::InputBox*, const std::string& text) override {
        events.push_back("changed " + text);
    }
    void returned(eng::InputBox*) override { events.push_back("returned"); }
    std::vector<std::string> events;
};

TEST_F(RunnerTest, ScenarioTapsAnEditBoxSetsItsTextAndFinishesIt) {
    BoxEvents listener;
    // Holds its own reference, so the text can still be read after the run has returned.
    eng::Ptr<eng::InputBox> box;
    DesktopRunner runner;
    runner.setFirstScene([&]() {
        eng::SceneRoot* scene = eng::SceneRoot::create();
        box = eng::InputBox::create(eng::Sz(300, 60));
        box->setMode(eng::InputBox::Mode::SingleLine);
        box->setListener(&listener);
        // The middle of the design area: pixel (400, 300) of the 800x600 window.
        box->setPosition(eng::P2(512, 384));
        // Tapping works because the box is part of the scene before the first command runs; the
        // tap is what starts the editing.
        scene->addChild(box.get());
        return scene;
    });
    // `text` replaces what the box holds, it does not append.
    ASSERT_EQ(runner.run(headless("tap 400 300\n"
                                  "text \"hola\"\n"
                                  "text \"sí\"\n"
                                  "done\n")),
              0)
        << runner.error();
    EXPECT_EQ(box->text(), "sí");
    // The first text arrives as one change, because the box is empty. The second has to remove
    // "hola" first, one character at a time, which gives "hol", "ho", "h" and the empty text
    // before "sí" comes in as one change. Finishing reports the return key before the end of
    // editing.
    EXPECT_EQ(listener.events,
              (std::vector<std::string>{"began", "changed hola", "changed hol", "changed ho", "changed h",
                                        "changed ", "changed sí", "returned", "ended"}));
    // The listener is a local of this test, so the box gives up its pointer before the locals are
    // destroyed.
    box->setListener(nullptr);
}

TEST_F(RunnerTest, ACommandThatFailsEndsTheRunAtItsLine) {
    // Each reason starts with the number of the line that must be blamed. Where just ":1: " is
    // given, the rest of the message is left open.
    const struct {
        std::string script;
        std::string reason;
    } cases[] = {
        {"wait 0.1\ntext \"hola\"\nwait 1\n", ":2: text: no keyboard input is shown"},
        {"done\n", ":1: done: no keyboard input is shown"},
        {"wait 0\nhost nativeOnNothing\n", ":2: host nativeOnNothing: "},
        {"host nativeOnCompassUpdate\n", ":1: host nativeOnCompassUpdate: "},
        {"tap 801 10\n", ":1: point (801, 10) is outside the 800x600 window"},
        {"up 10 10\n", ":1: finger 0 is not down"},
        {"touch down 2 1 1\ntouch down 2 1 1\n", ":2: finger 2 is already down"},
        {"screenshot /proc/no/such/dir/x.png\n", ":1: "},
        // The runner's own demo has no home to open screens over.
        {"wait 0\nopen login\n", ":2: open login: the home did not start its session"},
    };
    for (const auto& t : cases) {
        RunnerOptions o = headless(t.script);
        std::string error;
        EXPECT_EQ(run(o, &error), 1) << t.script;
        // A position of 0 means that the message begins with the script's path and line, not
        // merely that it contains them somewhere.
        EXPECT_EQ(error.find(o.scriptFile + t.reason), 0u) << t.script << " -> " << error;
    }
}

TEST_F(RunnerTest, RefusesFilesItCannotUseBeforeStarting) {
    RunnerOptions o = headless("wait 1\nfly 1 2\n");
    std::string error;
    EXPECT_EQ(run(o, &error), 2);
    EXPECT_EQ(error, o.scriptFile + ":2: unknown command 'fly'");

    // The options are built afresh before each case, so that the bad value of the case before
    // cannot be what causes the refusal.
    o = headless("wait 1\n");
    o.settingsFile = dir_.file("settings.json");
    // The object is never closed, so the settings fail as JSON before any value in them matters.
    writeFile(o.settingsFile, "{\"apiBaseUrl\": 12");
    EXPECT_EQ(run(o, &error), 2);
    EXPECT_EQ(error.find("--settings " + o.settingsFile + ": "), 0u) << error;

    o = headless("wait 1\n");
    o.documentPath = dir_.file("missing.plhs");
    EXPECT_EQ(run(o, &error), 2);
    EXPECT_NE(error.find("cannot read the scene document"), std::string::npos) << error;

    o = headless("wait 1\n");
    // A path inside the temporary folder that nobody creates.
    o.resourcesDir = dir_.file("no-pack");
    EXPECT_EQ(run(o, &error), 2);
    EXPECT_NE(error.find("no such folder"), std::string::npos) << error;
}

// Starts the built program itself through the shell, to check what the in-process tests cannot:
// the real exit code and what is printed to stderr. Stderr goes to a file, which the second
// command overwrites.
TEST_F(RunnerTest, ProgramExitsNonZeroWithTheFileAndLine) {
    const std::string script = dir_.file("bad.scn");
    writeFile(script, "wait 0.1\ntap 1\n");
    const std::string err = dir_.file("stderr.txt");
    const std::string cmd = std::string(TARVELO_RUNNER_EXE) + " --headless --window 320x240 --data " +
                            dir_.file("data") + " --script " + script + " 2>" + err;
    const int status = std::system(cmd.c_str());
    // The exit code has a meaning only if the program ended by itself; a crash by signal must fail
    // here rather than count as a non-zero exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(readFile(err).find(script + ":2: tap takes a point"), std::string::npos) << readFile(err);

    const std::string ok = dir_.file("ok.scn");
    // The bad line comes after quit, so it would not matter if commands were read one by one while
    // running.
    writeFile(ok, "wait 0.1\ntap 10 10\nquit\nthis line is never read\n");
    const int okStatus =
        std::system((std::string(TARVELO_RUNNER_EXE) + " --headless --window 320x240 --data " +
                     dir_.file("data") + " --script " + ok + " 2>" + err)
                        .c_str());
    ASSERT_TRUE(WIFEXITED(okStatus));
    EXPECT_NE(WEXITSTATUS(okStatus), 0);  // the bad last line is still read before the run
    EXPECT_NE(readFile(err).find(ok + ":4: unknown command 'this'"), std::string::npos) << readFile(err);
}

}  // namespace
