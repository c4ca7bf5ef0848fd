#include "base/local_time.h"
#include "storage/history_database.h"
#include "storage/history_location.h"
#include "storage/history_spool.h"
#include "storage/run_recorder.h"
#include "support/pg_test_server.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>

using namespace nivra;
using nivra::test::PrivateCluster;
using nivra::test::TempDir;
using nivra::test::writeFileBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

std::vector<std::int32_t> countsOnServer(const std::string& uri, std::int64_t runId, RunEnd& end) {
    HistoryDatabase db;
    EXPECT_TRUE(db.open(uri).ok());
    HistoryRunDetail detail;
    bool found = false;
    EXPECT_TRUE(db.loadRun(runId, detail, found).ok());
    EXPECT_TRUE(found);
    end = detail.run.endReason;
    std::vector<std::int32_t> counts;
    for (const HistoryPoint& point : detail.points)
        counts.push_back(point.count);
    EXPECT_EQ(detail.run.points, static_cast<std::int64_t>(counts.size()));
    return counts;
}

} // namespace

// The server goes away in the middle of a run and comes back: the run goes on into the local
// spool, and once the server answers every point is there exactly once. A run that ended while
// the server was away reaches it with the next program's delivery of the spool.
TEST(HistoryServerFaults, ARunOutlivesTheServerGoingAwayAndLosesNoPoint) {
    TempDir dir;
    PrivateCluster cluster(dir.file("cluster"));
    ASSERT_FALSE(cluster.uri().empty());
    auto now = std::make_shared<std::atomic<std::int64_t>>(1'800'000'000);
    RunRecorder::Settings settings;
    settings.spoolPath = dir.file("spool.sqlite");
    settings.clock = [now] { return now->load(); };
    settings.heartbeat = std::chrono::hours(1); // the test drives every retry itself
    std::vector<std::string> reports;
    auto recorder = std::make_unique<RunRecorder>(
        cluster.uri(), [&](const std::string& message) { reports.push_back(message); }, settings);

    ASSERT_TRUE(recorder
                    ->started(1, CounterConfig::defaults(), AssayConfig::defaults(),
                              RunKind::Sample, 1765200000)
                    .ok());
    ASSERT_TRUE(recorder->pointClosed(1, 10).ok());
    ASSERT_TRUE(recorder->pointClosed(2, 11).ok());
    const std::int64_t runId = recorder->runId();

    ASSERT_TRUE(cluster.pause());
    EXPECT_TRUE(recorder->pointClosed(3, 12).ok()); // held locally: the run goes on
    EXPECT_TRUE(recorder->pointClosed(4, 13).ok());
    EXPECT_TRUE(recorder->heldLocally());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], HasSubstr(RunRecorder::kHeldLocallyPrefix));

    ASSERT_TRUE(cluster.resume());
    EXPECT_TRUE(recorder->pointClosed(5, 14).ok()); // too soon to try the server again
    EXPECT_TRUE(recorder->heldLocally());
    *now += 60;
    EXPECT_TRUE(recorder->pointClosed(6, 15).ok());
    EXPECT_FALSE(recorder->heldLocally());
    EXPECT_THAT(reports, ElementsAre(HasSubstr(RunRecorder::kHeldLocallyPrefix),
                                     RunRecorder::kDeliveredReport));
    RunEnd end = RunEnd::Interrupted;
    EXPECT_THAT(countsOnServer(cluster.uri(), runId, end), ElementsAre(10, 11, 12, 13, 14, 15));
    EXPECT_EQ(end, RunEnd::Running);

    // Away again until the program has ended: the next program delivers the run.
    ASSERT_TRUE(cluster.pause());
    EXPECT_TRUE(recorder->pointClosed(7, 16).ok());
    EXPECT_TRUE(recorder->ended(RunEnd::Stop, 1765203600).ok());
    recorder.reset();
    ASSERT_TRUE(cluster.resume());
    HistoryDatabase server;
    ASSERT_TRUE(server.open(cluster.uri()).ok());
    const SpoolDelivery delivery = deliverSpool(server, settings.spoolPath);
    EXPECT_EQ(delivery.delivered, 1u);
    EXPECT_EQ(delivery.left, 0u);
    EXPECT_EQ(delivery.problem, "");
    EXPECT_THAT(countsOnServer(cluster.uri(), runId, end), ElementsAre(10, 11, 12, 13, 14, 15, 16));
    EXPECT_EQ(end, RunEnd::Stop);
    EXPECT_EQ(deliverSpool(server, settings.spoolPath).delivered, 0u); // nothing twice
    std::vector<HistoryRun> runs;
    ASSERT_TRUE(server.listRuns({}, runs).ok());
    EXPECT_EQ(runs.size(), 1u);
}

// Where the history lives: NIVRA_HISTORY before history_config.pfx before history.sqlite in the
// start directory; relative files are below the start directory; a configured password is
// refused and never shown.
TEST(HistoryLocation, NamesTheHistoryFromEnvironmentConfigOrDefault) {
    struct Case {
        const char* environment; // nullptr: unset
        const char* config;      // nullptr: no history_config.pfx
        const char* expected;    // "@/" stands for the start directory
        const char* error;
    };
    const Case cases[] = {
        {nullptr, nullptr, "@/history.sqlite", ""},
        {nullptr, "[HISTORY]\r\nLOCATION=postgres://lab-server/nivra\r\n",
         "postgres://lab-server/nivra", ""},
        {nullptr, "[HISTORY]\r\nLOCATION=shared/history.sqlite\r\n", "@/shared/history.sqlite", ""},
        {"postgresql:///nivra?host=/run/pg", "[HISTORY]\r\nLOCATION=other.sqlite\r\n",
         "postgresql:///nivra?host=/run/pg", ""},
        {nullptr, "[HISTORY]\r\nLOCATION=postgresql://lab:secret@server/nivra\r\n", "", "password"},
        {nullptr, "[HISTORY]\r\nLOCATION=postgresql://server/nivra?user=a&password=b\r\n", "",
         "password"},
    };
    const char* saved = std::getenv(kHistoryEnvironment);
    const std::string previous = saved ? saved : "";
    for (const Case& c : cases) {
        TempDir dir;
        if (c.config)
            writeFileBytes(dir.file(kHistoryConfigFile), c.config);
        if (c.environment)
            ::setenv(kHistoryEnvironment, c.environment, 1);
        else
            ::unsetenv(kHistoryEnvironment);
        std::string location;
        const StorageResult result = historyLocation(dir.start(), location);
        std::string expected = c.expected;
        if (expected.rfind("@/", 0) == 0)
            expected = dir.path() + expected.substr(1);
        EXPECT_EQ(location, expected) << (c.config ? c.config : "no config");
        if (*c.error) {
            EXPECT_THAT(result.error(), HasSubstr(c.error));
            EXPECT_THAT(result.error(), ::testing::Not(HasSubstr("secret")));
        } else {
            EXPECT_TRUE(result.ok()) << result.error();
        }
    }
    if (saved)
        ::setenv(kHistoryEnvironment, previous.c_str(), 1);
    else
        ::unsetenv(kHistoryEnvironment);
    EXPECT_EQ(shownLocation("postgresql://lab:secret@server/nivra"),
              "postgresql://lab@server/nivra");
    EXPECT_EQ(shownLocation("postgres://server/db?password=x&user=y"),
              "postgres://server/db?password=***&user=y");
}
