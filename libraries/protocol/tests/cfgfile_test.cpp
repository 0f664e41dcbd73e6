// The binary configuration file: its header field by field, the frames of the body against what
// goes on the wire, the size count, and the failures that must leave an earlier file whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "link.h"
#include "merrion.h"
#include "record_table.h"
#include "store.h"

namespace fs = std::filesystem;
namespace ml = merrion::link;
namespace mt = merrion::testing;
using mt::AnyRecord;
using mt::FillKind;
using mt::EmptyStore;
using mt::Marks;
using mt::PartApi;
using Bytes = std::string;

namespace {



// Keeps every frame the link writes, without a port.
class RecordingLine final : public ml::Line {
 public:
  RecordingLine() { ml::SetLine(this); }
  ~RecordingLine() override { ml::SetLine(nullptr); }
  void Write(const uint8_t* bytes, size_t count) override {
    written.append(reinterpret_cast<const char*>(bytes), count);
  }
  size_t Read(uint8_t*, size_t, unsigned) override { return 0; }
  void Pause(unsigned) override {}
  Bytes written;
};

// What a serial send of one instance would put on the wire.
Bytes WireFrame(uint8_t kind, uint8_t instance) {
  RecordingLine line;
  EXPECT_EQ(ml::SendSetSubpacket(kind, instance), 0);
  return line.written;
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

unsigned Le16(const Bytes& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8;
}

class CfgFile : public ::testing::Test {
 protected:
  void SetUp() override {
    EmptyStore();
    char tmpl[] = "/tmp/merrion-cfg-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Saves through the export with the folder in a buffer of exactly its own size.
  int Save(const std::string& folder, const std::string& name) {
    auto buffer = std::make_unique<char[]>(folder.size() + 1);
    std::memcpy(buffer.get(), folder.c_str(), folder.size() + 1);
    const int result = ZNIKSaveBinFile(buffer.get(), name.c_str());
    EXPECT_EQ(std::string(buffer.get()), folder) << "the caller's folder buffer is not changed";
    return result;
  }
  std::string Folder() const { return dir_.string() + "/"; }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

TEST_F(CfgFile, EmptyStoreGivesTheHeaderAndTheEndByte) {
  ASSERT_EQ(Save(Folder(), "card.cfg"), 0);
  const Bytes file = ReadFile(dir_ / "card.cfg");
  ASSERT_EQ(file.size(), 129u);
  EXPECT_EQ(file.substr(0, 4), Bytes("\xFF\xFF\x01\x00", 4));
  EXPECT_EQ(file.substr(4, 6), "QMV001");
  EXPECT_EQ(file.substr(10, 12), Bytes("card.cfg\0\0\0\0", 12));
  EXPECT_EQ(file.substr(22, 14), "ZNIKConfigFile");
  EXPECT_EQ(file.substr(36, 26), Bytes(26, '\0'));
  EXPECT_TRUE(std::regex_match(file.substr(62, 10), std::regex("(0[1-9]|1[0-2])/(0[1-9]|[12][0-9]|3[01])/20[0-9]{2}")))
      << file.substr(62, 10);
  EXPECT_TRUE(std::regex_match(file.substr(72, 8), std::regex("([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]")))
      << file.substr(72, 8);
  EXPECT_EQ(file.substr(80, 10), Bytes("v1.5.1\0\0\0\0", 10));
  EXPECT_EQ(file[90], 5);
  EXPECT_EQ(file[91], 2);
  EXPECT_EQ(file.substr(92, 4), Bytes(4, '\0'));
  EXPECT_EQ(Le16(file, 96), 1u) << "(0 + 1 + 128) div 1000 + 1";
  EXPECT_EQ(file.substr(98, 30), Bytes(30, '\0'));
  EXPECT_EQ(static_cast<uint8_t>(file[128]), 0xFF);
  EXPECT_EQ(Entries(), std::vector<std::string>{"card.cfg"}) << "nothing left beside it";
}

TEST_F(CfgFile, LongNamesFillTwelveBytes) {
  ASSERT_EQ(Save(Folder(), "a-rather-long-name.cfg"), 0);
  const Bytes file = ReadFile(dir_ / "a-rather-long-name.cfg");
  EXPECT_EQ(file.substr(10, 12), "a-rather-lon");
  EXPECT_EQ(file.substr(22, 14), "ZNIKConfigFile");
}

// Two saves of the same records in the same second differ only in the name field: no byte of
// the header or body is left to chance.
TEST_F(CfgFile, SavesInOneSecondDifferOnlyInTheName) {
  for (int kind = 0; kind <= 6; ++kind) FillKind(kind, 0, 1);
  FillKind(5, 1, 2);
  Bytes first;
  Bytes second;
  for (int attempt = 0; attempt < 5; ++attempt) {
    ASSERT_EQ(Save(Folder(), "one.cfg"), 0);
    ASSERT_EQ(Save(Folder(), "second.cfg"), 0);
    first = ReadFile(dir_ / "one.cfg");
    second = ReadFile(dir_ / "second.cfg");
    ASSERT_EQ(first.size(), second.size());
    if (first.substr(62, 18) == second.substr(62, 18)) break;  // else a second turned over
  }
  ASSERT_GT(first.size(), 129u);
  EXPECT_EQ(first.substr(10, 12), Bytes("one.cfg\0\0\0\0\0", 12));
  EXPECT_EQ(second.substr(10, 12), Bytes("second.cfg\0\0", 12));
  for (size_t at = 10; at < 22; ++at) first[at] = second[at] = 0;
  EXPECT_EQ(first, second);
}

TEST_F(CfgFile, BodyHoldsTheWireFramesInKindOrder) {
  for (int kind = 0; kind <= 6; ++kind) FillKind(kind, 0, 1);
  FillKind(5, 1, 2);
  FillKind(2, 248, 3);
  FillKind(1, 5, 1);

  // The frames a send would write, in the file's order: 2, 0, 3, 4, 5, 6; never kind 1.
  Bytes expected_body;
  const std::pair<uint8_t, uint8_t> order[] = {{2, 0}, {2, 248}, {0, 0}, {3, 0}, {4, 0},
                                               {5, 0}, {5, 1},   {6, 0}};
  unsigned length_sum = 0;
  for (const auto& [kind, instance] : order) {
    const Bytes frame = WireFrame(kind, instance);
    ASSERT_GT(frame.size(), 5u);
    EXPECT_EQ(static_cast<uint8_t>(frame[6]), kind);
    length_sum += Le16(frame, 1);
    expected_body += frame;
  }

  ASSERT_EQ(Save(Folder(), "full.cfg"), 0);
  const Bytes file = ReadFile(dir_ / "full.cfg");
  ASSERT_EQ(file.size(), 128 + expected_body.size() + 1);
  EXPECT_EQ(file.substr(128, expected_body.size()), expected_body);
  EXPECT_EQ(static_cast<uint8_t>(file.back()), 0xFF);
  EXPECT_EQ(Le16(file, 96), (length_sum + 129) % 65536 / 1000 + 1);
}

TEST_F(CfgFile, SizeCountWrapsBeforeTheDivision) {
  const PartApi& net = mt::PartNamed("NetworkSetup");
  for (int instance = 0; instance < 249; ++instance) {
    AnyRecord r = net.Blank();
    r.instance = static_cast<unsigned char>(instance);
    for (size_t i : {0u, 1u, 2u}) r.SetText(i, std::string(120, static_cast<char>('a' + i)));
    r.SetEnable(Marks(19, {0, 1, 2}));
    ASSERT_EQ(net.set(r), 0);
  }
  ASSERT_EQ(Save(Folder(), "big.cfg"), 0);
  const Bytes file = ReadFile(dir_ / "big.cfg");
  unsigned sum = 0;
  size_t at = 128;
  int frames = 0;
  while (at < file.size() - 1) {
    ASSERT_EQ(file[at], '\x01');
    const unsigned length = Le16(file, at + 1);
    sum += length;
    at += length + 3;
    ++frames;
  }
  EXPECT_EQ(frames, 249);
  ASSERT_GT(sum + 129, 65535u) << "the case must wrap";
  EXPECT_EQ(Le16(file, 96), (sum + 129) % 65536 / 1000 + 1);
}

TEST_F(CfgFile, ASaveReplacesAnEarlierFile) {
  FillKind(2, 0, 1);
  ASSERT_EQ(Save(Folder(), "x.cfg"), 0);
  const Bytes first = ReadFile(dir_ / "x.cfg");
  EmptyStore();
  ASSERT_EQ(Save(Folder(), "x.cfg"), 0);
  EXPECT_EQ(ReadFile(dir_ / "x.cfg").size(), 129u);
  EXPECT_GT(first.size(), 129u);
}

// The saved file gets the permissions of any new file under the umask, not those of a private
// temporary file; the umask itself is left alone.
TEST_F(CfgFile, SavedFileHasTheUsualPermissions) {
  const mode_t old = umask(022);
  ASSERT_EQ(Save(Folder(), "x.cfg"), 0);
  EXPECT_EQ(umask(old), 022);
  struct stat st {};
  ASSERT_EQ(stat((dir_ / "x.cfg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(Entries(), std::vector<std::string>{"x.cfg"});
}

TEST_F(CfgFile, AFolderThatCannotBeWrittenIsAFailure) {
  std::ofstream(dir_ / "plain-file") << "x";
  const std::string folders[] = {
      dir_.string() + "/missing/",
      dir_.string() + "/plain-file/",
  };
  for (const std::string& folder : folders) {
    EXPECT_EQ(Save(folder, "card.cfg"), 1) << folder;
  }
  EXPECT_EQ(Save(Folder(), ""), 1) << "no name";
  EXPECT_EQ(ZNIKSaveBinFile(nullptr, "card.cfg"), 1);
  char folder[] = "/tmp/";
  EXPECT_EQ(ZNIKSaveBinFile(folder, nullptr), 1);
  EXPECT_EQ(Entries(), std::vector<std::string>{"plain-file"});
}

// A write that fails part-way (the file-size limit of the process) reports 1 and leaves the
// earlier file as it was, with nothing beside it.
TEST_F(CfgFile, AFailedWriteKeepsTheEarlierFileWhole) {
  ASSERT_EQ(Save(Folder(), "keep.cfg"), 0);
  const Bytes earlier = ReadFile(dir_ / "keep.cfg");
  for (int kind = 0; kind <= 6; ++kind) FillKind(kind, 0, 1);

  struct sigaction ignore {};
  struct sigaction old_action {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old_action);
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit small = old_limit;
  small.rlim_cur = 300;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int result = Save(Folder(), "keep.cfg");
  setrlimit(RLIMIT_FSIZE, &old_limit);
  sigaction(SIGXFSZ, &old_action, nullptr);

  EXPECT_EQ(result, 1);
  EXPECT_EQ(ReadFile(dir_ / "keep.cfg"), earlier);
  EXPECT_EQ(Entries(), std::vector<std::string>{"keep.cfg"});
}

// A record that cannot travel (a marked text of 255 characters) would be lost from the file
// without a word: the save fails instead, and the earlier file stays as it was.
TEST_F(CfgFile, ARecordThatCannotTravelFailsTheSave) {
  FillKind(2, 0, 1);
  ASSERT_EQ(Save(Folder(), "keep.cfg"), 0);
  const Bytes earlier = ReadFile(dir_ / "keep.cfg");
  const PartApi& sys = mt::PartNamed("SystemSetup");
  AnyRecord r = sys.Blank();
  r.instance = 1;
  r.SetText(0, std::string(255, 'u'));
  r.SetEnable("XE");
  ASSERT_EQ(sys.set(r), 0);
  EXPECT_EQ(Save(Folder(), "keep.cfg"), 1);
  EXPECT_EQ(ReadFile(dir_ / "keep.cfg"), earlier);
  EXPECT_EQ(Entries(), std::vector<std::string>{"keep.cfg"});
}

TEST_F(CfgFile, AnEmptyFolderMeansTheCurrentDirectory) {
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  const int result = Save("", "here.cfg");
  fs::current_path(before);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(fs::exists(dir_ / "here.cfg"));
}

}  // namespace
