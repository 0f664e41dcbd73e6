// The simulated card's command line: its usage text and its refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "card_process.h"
#include "merrion.h"
#include "record_file.h"
#include "store.h"
#include "tessary/serial.h"

namespace {

// `status` is the exit code, or -1 when the program did not exit normally or could not be started.
struct Outcome {
  int status;
  std::string output;
};

// Runs the `simcard` binary that sits in the same folder as this test binary, with stderr merged
// into the captured output.
Outcome Simcard(const std::string& args) {
  char self[PATH_MAX] = {};
  // readlink does not terminate its result, so the string is built from the returned length, and
  // from nothing if it failed.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string folder(self, n > 0 ? static_cast<size_t>(n) : 0);
  folder = folder.substr(0, folder.rfind('/'));
  FILE* pipe = popen((folder + "/simcard " + args + " 2>&1").c_str(), "r");
  Outcome run{-1, ""};
  if (pipe == nullptr) return run;
  char buf[512];
  size_t got = 0;
  while ((got = fread(buf, 1, sizeof buf, pipe)) > 0) run.output.append(buf, got);
  const int status = pclose(pipe);
  // A run killed by a signal gives -1, which no case expects.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace

// Each case gives arguments, the exit status expected (0 for help, 2 for a refusal) and text the
// output must contain.
TEST(SimcardCommandLine, UsageAndRefusals) {
  struct Case {
    const char* args;
    int status;
    const char* says;
  } cases[] = {
      {"--help", 0, "TESSARY_COM1=<printed path>"},
      {"-h", 0, "--other-instance N"},
      {"--frobnicate", 2, "unknown option --frobnicate"},
      {"--drop", 2, "missing value for --drop"},
      {"--drop 0", 2, "bad value for --drop"},
      {"--drop 2,x", 2, "bad value for --drop"},
      {"--late 3", 2, "bad value for --late"},
      {"--time-scale 0", 2, "bad value for --time-scale"},
      {"--baud fast", 2, "bad value for --baud"},
      {"--baud 12345", 2, "bad value for --baud"},
      {"--records /nonexistent/records", 2, "bad records: cannot read /nonexistent/records"},
      {"--keep NetworkSetup:SystemIP", 2, "bad value for --keep NetworkSetup:SystemIP: expected PART:FIELD=VALUE"},
      {"--keep NetworkSetup=1", 2, "bad value for --keep NetworkSetup=1: expected PART:FIELD=VALUE"},
      {"--keep Network:SystemIP=1", 2, "bad value for --keep Network:SystemIP=1: unknown part"},
      {"--keep NetworkSetup:Address=1", 2, "bad value for --keep NetworkSetup:Address=1: unknown field"},
      {"--keep NetworkSetup:249:SystemIP=1", 2, "bad value for --keep NetworkSetup:249:SystemIP=1: bad instance"},
      {"--keep NetworkSetup::SystemIP=1", 2, "bad value for --keep NetworkSetup::SystemIP=1: bad instance"},
      {"--keep NetworkSetup:BootpEnabled=256", 2, "bad value for --keep NetworkSetup:BootpEnabled=256: bad byte"},
      {"--keep NetworkSetup:BootpEnabled=", 2, "bad value for --keep NetworkSetup:BootpEnabled=: bad byte"},
      {"--keep 'NetworkSetup:SystemIP=a\\q'", 2, "bad text value"},
      {"--keep ManufactureSetup:1:VersionText=v9", 2, "version texts come from --version0/1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome run = Simcard(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    // A refusal prints the usage text as well as the reason, and so does help.
    EXPECT_NE(run.output.find("Usage: simcard"), std::string::npos);
  }
}

namespace {

std::string Write(const std::string& name, const std::string& text) {
  // The process id in the name keeps parallel runs from sharing a file.
  const std::string path = ::testing::TempDir() + "/simcard-" + name + "-" + std::to_string(getpid());
  std::ofstream(path) << text;
  return path;
}

// A missing file reads as an empty text.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace

TEST(SimcardRecords, RefusesAFileItCannotRead) {
  struct Case {
    const char* line;
    const char* says;
  } cases[] = {
      {"NetworkSetup 0 SystemIP", "expected: part instance field value"},
      {"Network 0 SystemIP 10.0.0.1", "unknown part"},
      {"NetworkSetup 249 SystemIP 10.0.0.1", "bad instance"},
      {"NetworkSetup x SystemIP 10.0.0.1", "bad instance"},
      {"NetworkSetup 0 SystemAddress 10.0.0.1", "unknown field"},
      {"NetworkSetup 0 BootpEnabled 256", "bad byte value"},
      {"NetworkSetup 0 BootpEnabled ", "bad byte value"},
      {"NetworkSetup 0 SystemIP bad\\q", "bad text value"},
      {"NetworkSetup 0 SystemIP nul\\x00", "bad text value"},
      {"ManufactureSetup 1 VersionText v9", "version texts come from --version0/1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Every case writes the same file name, overwriting the previous case's file.
    const std::string path = Write("bad", std::string("# a comment\n") + c.line + "\n");
    const Outcome run = Simcard("--records " + path);
    EXPECT_EQ(run.status, 2);
    // The message must start with "path:2: ", which checks that the line count includes the
    // comment line.
    EXPECT_NE(run.output.find(path + ":2: " + c.says), std::string::npos) << run.output;
  }
}

// What the card starts with comes back from its dump, with its factory record and version texts.
TEST(SimcardRecords, DumpHoldsTheFactoryRecordAndTheLoadedRecords) {
  // The second record uses a \x09 escape and a doubled backslash; the dump must write them back
  // unchanged.
  const std::string records = Write("records",
                                    "NetworkSetup 0 SystemIP 10.0.0.5\n"
                                    "SystemSetup 1 UserName dev\\x09man\\\\\n"
                                    "DashwellProbe 0 Probe1HighTempThreshold 40\n"
                                    "CorvaneSetup 3 Value12 7\n");
  const std::string dump = ::testing::TempDir() + "/simcard-dump-" + std::to_string(getpid());
  // A dump left over from an earlier run is removed, so the comparison sees only this card's
  // output.
  std::remove(dump.c_str());
  simcard::CardProcess card({"--records", records, "--dump", dump, "--version1", "v3.3.1ms5"});
  ASSERT_TRUE(card.started());
  // Lines come in part, instance, position order, not file order: SystemSetup 1 follows
  // DashwellProbe 0 although it was loaded before it.
  EXPECT_EQ(ReadAll(dump),
            "ManufactureSetup 0 Text0 Tessary Network Management Card\n"
            "ManufactureSetup 0 Text1 ZA0318012345\n"
            "ManufactureSetup 0 Text2 HW05\n"
            "ManufactureSetup 0 Text3 03/14/2003\n"
            "ManufactureSetup 0 Text4 00 C0 B7 A1 B2 C3\n"
            "ManufactureSetup 0 Value5 1\n"
            "ManufactureSetup 0 Value6 0\n"
            "ManufactureSetup 0 VersionText v3.3.1\n"
            "ManufactureSetup 1 VersionText v3.3.1ms5\n"
            "NetworkSetup 0 SystemIP 10.0.0.5\n"
            "DashwellProbe 0 Probe1HighTempThreshold 40\n"
            "SystemSetup 1 UserName dev\\x09man\\\\\n"
            "CorvaneSetup 3 Value12 7\n");
}

// The options that change how the card answers, tried by Merrion's own session against the card.
namespace {

namespace ms = merrion::store;

// The same factor goes to the card's --time-scale and to the host's clock, so both sides run
// quickened alike.
constexpr unsigned kScale = 5;

class SimcardSession : public ::testing::Test {
 protected:
  // The host library's serial timing runs on the scaled clock for every test of this fixture.
  void SetUp() override { tessary::serial::SetClock(&clock_); }
  void TearDown() override {
    ZNIKClose("");
    // The clock is taken back only after the session is closed, so closing still runs on the
    // scaled clock.
    tessary::serial::SetClock(nullptr);
  }
  // Starts the card with `args` (quickened, logged, dumped) and logs into packet mode.
  void LogIn(std::vector<std::string> args) {
    // Log and dump paths carry the process id, as the other temporary files do.
    log_ = ::testing::TempDir() + "/simcard-session-" + std::to_string(getpid()) + ".log";
    dump_ = ::testing::TempDir() + "/simcard-session-" + std::to_string(getpid()) + ".records";
    // The old log is removed so LogLines sees only this run; the dump is rewritten whole by the
    // card.
    std::remove(log_.c_str());
    args.insert(args.end(), {"--time-scale", std::to_string(kScale), "--log", log_, "--dump", dump_});
    card_ = std::make_unique<simcard::CardProcess>(args);
    // An empty device path means the card did not start, and nothing after it can work.
    ASSERT_FALSE(card_->path().empty());
    ZNIKInitialize(0);
    // The host opens the card's device at 9600 and then logs in; a fatal failure here stops the
    // test, hence ASSERT_NO_FATAL_FAILURE at the call sites.
    ASSERT_EQ(ZNIKInitializeComport(card_->device(), "9600"), 0);
    ASSERT_EQ(ZNIKLoginPacketMode("rvt", "rvt"), 0);
  }
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::istringstream all(ReadAll(log_));
    for (std::string line; std::getline(all, line);) lines.push_back(line);
    return lines;
  }
  // Slows nothing itself; it is installed in SetUp and removed in TearDown.
  tessary::serial::ScaledClock clock_{kScale};
  std::unique_ptr<simcard::CardProcess> card_;
  std::string log_, dump_;
};

// Marks one field of a part's instance for sending or reading and gives it a value.
void Put(ms::PartId part, int instance, const char* field, const std::string& value) {
  // A field name that is not found fails the test here.
  uint8_t position = 0;
  ASSERT_TRUE(simcard::FindField(part, field, &position)) << field;
  char* enable = ms::StoredEnable(part, instance);
  // A mark string with no end mark, or one that is all end, is reset to 'O' at every position
  // followed by the end mark, so one Put does not drop the fields marked by earlier ones.
  if (std::strchr(enable, 'E') == nullptr || enable[0] == 'E') {
    std::memset(enable, 'O', ms::Part(part).positions);
    std::strcpy(enable + ms::Part(part).positions, "E");
  }
  // 'X' marks the field to be sent, or to be read back by a Get.
  enable[position] = 'X';
  if (ms::Part(part).fields[position].type == ms::FieldType::kByte) {
    *ms::StoredByte(part, instance, position) = static_cast<uint8_t>(std::stoi(value));
  } else {
    // Text values are bounded by kBufferSize, so a longer value is cut rather than overrunning the
    // buffer.
    std::snprintf(ms::StoredText(part, instance, position), ms::kBufferSize, "%s", value.c_str());
  }
}

std::string Held(ms::PartId part, int instance, const char* field) {
  uint8_t position = 0;
  // Returns "?" for an unknown field, which no expectation uses.
  if (!simcard::FindField(part, field, &position)) return "?";
  if (ms::Part(part).fields[position].type == ms::FieldType::kByte) {
    return std::to_string(*ms::StoredByte(part, instance, position));
  }
  return ms::StoredText(part, instance, position);
}

}  // namespace

// A kept field stores what the host sent, as the dump shows, but reads back as the card's own
// value; fields beside it, and the same field of another instance, read back as sent.
TEST_F(SimcardSession, KeptFieldsAnswerWithTheCardsOwnValue) {
  // Two kept fields of instance 0 and one of instance 1; "card\x21" is unescaped to "card!", as
  // the check below expects.
  ASSERT_NO_FATAL_FAILURE(LogIn({"--keep", "NetworkSetup:SystemIP=10.9.9.9", "--keep",
                                 "NetworkSetup:BootpEnabled=0", "--keep", "SystemSetup:1:UserName=card\\x21"}));
  Put(ms::kNetwork, 0, "SystemIP", "10.1.1.1");
  Put(ms::kNetwork, 0, "SubnetMask", "255.255.0.0");
  Put(ms::kNetwork, 0, "BootpEnabled", "1");
  Put(ms::kSystem, 0, "UserName", "chief");
  Put(ms::kSystem, 1, "UserName", "keeper");
  // Send first, so the card stores the host's values; the Gets then overwrite the host's memory
  // with the card's answers.
  ASSERT_EQ(ZNIKNetworkSend(""), 0);
  ASSERT_EQ(ZNIKSystemSend(""), 0);
  ASSERT_EQ(ZNIKNetworkGet(""), 0);
  ASSERT_EQ(ZNIKSystemGet(""), 0);
  EXPECT_EQ(Held(ms::kNetwork, 0, "SystemIP"), "10.9.9.9");
  EXPECT_EQ(Held(ms::kNetwork, 0, "SubnetMask"), "255.255.0.0");
  EXPECT_EQ(Held(ms::kNetwork, 0, "BootpEnabled"), "0");
  // Instance 0 of UserName is not kept, so it reads back as sent.
  EXPECT_EQ(Held(ms::kSystem, 0, "UserName"), "chief");
  EXPECT_EQ(Held(ms::kSystem, 1, "UserName"), "card!");
  // The dump, written after each Take, must still show what the host sent to the kept fields.
  const std::string dump = ReadAll(dump_);
  for (const char* line : {"NetworkSetup 0 SystemIP 10.1.1.1\n", "NetworkSetup 0 BootpEnabled 1\n",
                           "SystemSetup 1 UserName keeper\n"}) {
    EXPECT_NE(dump.find(line), std::string::npos) << line << dump;
  }
}

// A refused reset is not acknowledged and the card does not reboot: it stays in packet mode, so
// the end of packet mode that follows is heard and acknowledged.
TEST_F(SimcardSession, RefusedResetLeavesTheCardInPacketMode) {
  ASSERT_NO_FATAL_FAILURE(LogIn({"--refuse-reset"}));
  // The reset call returns 1 here, and the test counts that as the refused outcome.
  EXPECT_EQ(ZNIKResetAdapter(), 1);
  EXPECT_EQ(ZNIKEndPacketMode(), 0);
  // What the card heard and whether it answered, its frames shortened to "sent".
  std::vector<std::string> events;
  // Frames vary in content, so only the fact that one was sent is compared.
  for (const std::string& line : LogLines()) events.push_back(line.rfind("sent ", 0) == 0 ? "sent" : line);
  EXPECT_EQ(events, (std::vector<std::string>{"login packet rvt", "sent", "reset refused", "end packet mode", "sent"}));
}
