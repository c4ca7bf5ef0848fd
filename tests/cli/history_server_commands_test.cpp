// nivra-cli history on a laboratory's server: PCs' histories migrated to it, listed from a third
// start directory with the host and start directory of each run, the spool sent on.

#include "storage/history_location.h"
#include "storage/run_recorder.h"
#include "support/child_process.h"
#include "support/pg_test_server.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace nivra;
using nivra::test::ProgramResult;
using nivra::test::runProgram;
using nivra::test::ServerDatabase;
using nivra::test::TempDir;
using nivra::test::writeFileBytes;
using ::testing::HasSubstr;

namespace {

// A run recorded in the SQLite history of a start directory, as nivra-cli run records it there.
void recordRun(const std::string& startDir, int counter, std::int32_t count) {
    HistoryLocation history(startDir + "/history.sqlite");
    history.startDirectory = StartDirectory(startDir);
    RunRecorder recorder(history, nullptr);
    ASSERT_TRUE(recorder
                    .started(counter, CounterConfig::defaults(), AssayConfig::defaults(),
                             RunKind::Sample, 1765200000 + counter)
                    .ok());
    ASSERT_TRUE(recorder.pointClosed(1, count).ok());
    ASSERT_TRUE(recorder.ended(RunEnd::Stop, 1765203600).ok());
}

} // namespace

TEST(CliHistoryServer, PcsMigrateToOneServerThatAThirdListsWithHostAndStartDirectory) {
    ServerDatabase server;
    if (server.uri().empty())
        GTEST_SKIP() << "no PostgreSQL test cluster (the tests run it through ctest)";
    TempDir dir;
    const std::string pcs[] = {dir.file("pc1"), dir.file("pc2"), dir.file("pc3")};
    for (const std::string& pc : pcs)
        std::filesystem::create_directory(pc);
    recordRun(pcs[0], 1, 101);
    recordRun(pcs[1], 2, 202);

    for (const std::string& pc : {pcs[0], pcs[1]}) {
        const ProgramResult first =
            runProgram("nivra-cli", {"history", "migrate", "--to", server.uri()}, pc);
        EXPECT_EQ(first.exitCode, 0) << first.err;
        EXPECT_THAT(first.out, HasSubstr("1 runs copied to "));
        const ProgramResult again =
            runProgram("nivra-cli", {"history", "migrate", "--to", server.uri()}, pc);
        EXPECT_EQ(again.exitCode, 0) << again.err;
        EXPECT_THAT(again.out, HasSubstr("0 runs copied to " + server.uri() +
                                         ", 1 there already, 0 refused\n"));
    }

    // A history is not copied into itself.
    EXPECT_EQ(
        runProgram("nivra-cli", {"history", "migrate", "--to", "history.sqlite"}, pcs[0]).exitCode,
        2);

    writeFileBytes(pcs[2] + "/" + kHistoryConfigFile,
                   "[HISTORY]\r\nLOCATION=" + server.uri() + "\r\n");
    const ProgramResult list = runProgram("nivra-cli", {"history"}, pcs[2]);
    ASSERT_EQ(list.exitCode, 0) << list.err;
    const auto lines = nivra::test::outputLines(list.out);
    ASSERT_EQ(lines.size(), 3u) << list.out;
    EXPECT_THAT(lines[0], HasSubstr("HOST             START DIRECTORY"));
    EXPECT_THAT(lines[1], HasSubstr(localHostName()));
    EXPECT_THAT(lines[1], HasSubstr(pcs[1]));
    EXPECT_THAT(lines[1], HasSubstr("202"));
    EXPECT_THAT(lines[2], HasSubstr(pcs[0]));

    const ProgramResult sync = runProgram("nivra-cli", {"history", "sync"}, pcs[2]);
    EXPECT_EQ(sync.exitCode, 0) << sync.err;
    EXPECT_EQ(sync.out, "0 runs sent to the history, 0 left in history_spool.sqlite\n");

    // A password in the configuration is refused, and not shown.
    writeFileBytes(pcs[2] + "/" + kHistoryConfigFile,
                   "[HISTORY]\r\nLOCATION=postgresql://lab:secret@localhost/nivra\r\n");
    const ProgramResult refused = runProgram("nivra-cli", {"history"}, pcs[2]);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.err, HasSubstr("~/.pgpass"));
    EXPECT_THAT(refused.err, ::testing::Not(HasSubstr("secret")));
}
