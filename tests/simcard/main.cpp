// simcard: plays a Management Card on a pseudo-terminal for the protocol's tests and for trying the
// wizard by hand. Prints the device path to open, then serves until ended.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "card.h"
#include "merrion_store.h"

namespace {

// Printed on stdout for -h, and on stderr after every error message that Fail reports.
constexpr char kUsage[] =
    "Usage: simcard [options]\n"
    "\n"
    "Plays a Management Card's serial console on a new pseudo-terminal and prints the device path\n"
    "to open on its first line, then serves until it is ended (Ctrl-C). For the wizard, map a\n"
    "port to it:   TESSARY_COM1=<printed path> scripts/run\n"
    "\n"
    "The card answers the console (user-name and password prompts; a password ending in \" -p\"\n"
    "switches to packet mode), stores the records it is sent, answers Get requests from its store,\n"
    "ends packet mode (back to its menu) and reboots on a reset (silent meanwhile; the store\n"
    "survives). Its factory record (ManufactureSetup instance 0) answers with a model, serial\n"
    "number, hardware revision, date and address.\n"
    "\n"
    "Options:\n"
    "  --baud RATE          the one line rate the card understands (default 9600)\n"
    "  --user NAME          user name it accepts (default rvt)\n"
    "  --password TEXT      password it accepts (default rvt)\n"
    "  --version0 TEXT      version text of ManufactureSetup instance 0 (default v3.3.1)\n"
    "  --version1 TEXT      version text of ManufactureSetup instance 1 (default v3.3.1)\n"
    "  --time-scale N       run every pause and time-out N times faster (match the host's clock)\n"
    "  --reboot-ms MS       silence after a reset (default 3000)\n"
    "  --frame-gap MS       silence inside a frame after which the card answers \"TO\" and returns to\n"
    "                       its console (default 500; inside a frame never under 250 ms real time)\n"
    "  --log FILE           append what the card receives, one line per event\n"
    "  --records FILE       start with the records of FILE: lines \"<part> <instance> <field> <value>\",\n"
    "                       e.g. \"NetworkSetup 0 SystemIP 10.0.0.5\" (texts escape \\\\ and \\xHH)\n"
    "  --dump FILE          keep FILE holding every record the card holds, in the same form, rewritten\n"
    "                       after each change (its factory record and version texts included)\n"
    "  --keep PART:FIELD=VALUE\n"
    "  --keep PART:INSTANCE:FIELD=VALUE\n"
    "                       the card keeps its own value of this field (instance 0 unless given), named\n"
    "                       and written as in a records file, e.g. NetworkSetup:SystemIP=10.9.9.9: it\n"
    "                       stores what the host sends but answers a Get with VALUE (may be repeated)\n"
    "\n"
    "Faults. Frames the card sends in packet mode are numbered from 1 (1 is the acknowledgement of\n"
    "the packet-mode login); N may be a list such as 2,5:\n"
    "  --drop N             do not send frame N (a lost acknowledgement or reply)\n"
    "  --bad-crc N          send frame N with a wrong CRC\n"
    "  --other-kind N       frame N names another record kind (an acknowledgement becomes data)\n"
    "  --other-instance N   data frame N names another instance\n"
    "  --noise N            send noise bytes before frame N\n"
    "  --late N:MS          send frame N after MS milliseconds\n"
    "  --refuse-password    refuse every packet-mode login\n"
    "  --refuse-reset       acknowledge no reset and do not reboot: the card stays in packet mode\n"
    "  --paced              send replies at the line rate, 10 bits a byte, not all at once\n"
    "  -h, --help           this text\n";

// Accepts only a whole decimal text with nothing after it, up to 10,000,000: "", "12x" and "-1",
// which strtoul wraps to a huge value, all fail.
bool ParseNumber(const char* text, unsigned* out) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  if (end == text || *end != '\0' || value > 10000000) return false;
  *out = static_cast<unsigned>(value);
  return true;
}

// Appends, so repeated options add up: "2,5" gives 2 and 5. Because the loop runs while start <=
// size, a trailing comma leaves an empty item that fails. Zero fails too, since frames are
// numbered from 1.
bool ParseList(const char* text, std::vector<unsigned>* out) {
  std::string all = text;
  size_t start = 0;
  while (start <= all.size()) {
    const size_t comma = all.find(',', start);
    const std::string item = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    unsigned n = 0;
    if (!ParseNumber(item.c_str(), &n) || n == 0) return false;
    out->push_back(n);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

// "3:200" delays frame 3 by 200 protocol ms. N must be positive, MS may be 0, and a repeat for the
// same frame replaces the earlier delay.
bool ParseLate(const char* text, std::map<unsigned, unsigned>* out) {
  const char* colon = std::strchr(text, ':');
  if (colon == nullptr) return false;
  unsigned n = 0;
  unsigned ms = 0;
  if (!ParseNumber(std::string(text, colon).c_str(), &n) || n == 0 || !ParseNumber(colon + 1, &ms)) return false;
  (*out)[n] = ms;
  return true;
}

// Exit status 2 marks a usage error, apart from the 1 returned when the pseudo-terminal cannot be
// set up.
int Fail(const char* message, const char* detail) {
  std::fprintf(stderr, "simcard: %s%s\n\n%s", message, detail, kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  simcard::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Help is printed wherever it stands, unless an earlier option has already failed.
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--refuse-password") {
      options.refuse_password = true;
      continue;
    }
    if (arg == "--paced") {
      options.paced = true;
      continue;
    }
    if (arg == "--refuse-reset") {
      options.refuse_reset = true;
      continue;
    }
    // An unknown option is refused before any value is read, and a known one that comes last in
    // argv has no value.
    static const char* const kValued[] = {
        "--baud", "--user", "--password", "--version0", "--version1", "--time-scale", "--reboot-ms", "--frame-gap",
        "--log", "--records", "--dump", "--keep", "--drop", "--bad-crc", "--other-kind", "--other-instance",
        "--noise", "--late"};
    if (std::find(std::begin(kValued), std::end(kValued), arg) == std::end(kValued)) {
      return Fail("unknown option ", arg.c_str());
    }
    if (i + 1 >= argc) return Fail("missing value for ", arg.c_str());
    // Advancing i here consumes the value, so the loop's own ++i moves past it.
    const char* value = argv[++i];
    bool ok = true;
    if (arg == "--baud") {
      options.baud = value;
    } else if (arg == "--user") {
      options.user = value;
    } else if (arg == "--password") {
      options.password = value;
    } else if (arg == "--version0") {
      options.version_texts[0] = value;
    } else if (arg == "--version1") {
      options.version_texts[1] = value;
    } else if (arg == "--time-scale") {
      // A time scale of 0 is refused, because every real time is protocol time divided by it.
      ok = ParseNumber(value, &options.time_scale) && options.time_scale > 0;
    } else if (arg == "--frame-gap") {
      // 0 is accepted for the frame gap and the reboot time.
      ok = ParseNumber(value, &options.frame_gap_ms);
    } else if (arg == "--reboot-ms") {
      ok = ParseNumber(value, &options.reboot_ms);
    } else if (arg == "--log") {
      options.log_path = value;
    } else if (arg == "--records") {
      options.records_path = value;
    } else if (arg == "--dump") {
      options.dump_path = value;
    } else if (arg == "--keep") {
      options.keep.push_back(value);
    } else if (arg == "--drop") {
      ok = ParseList(value, &options.drop);
    } else if (arg == "--bad-crc") {
      ok = ParseList(value, &options.bad_crc);
    } else if (arg == "--other-kind") {
      ok = ParseList(value, &options.other_kind);
    } else if (arg == "--other-instance") {
      ok = ParseList(value, &options.other_instance);
    } else if (arg == "--noise") {
      ok = ParseList(value, &options.noise);
    } else {  // --late
      ok = ParseLate(value, &options.late);
    }
    if (!ok) return Fail("bad value for ", arg.c_str());
  }
  // The rate is checked after the loop, so --baud may stand anywhere and an unknown rate is
  // refused before anything starts.
  if (!simcard::KnownRate(options.baud)) return Fail("bad value for ", "--baud");

  // Load and Keep return an empty text on success and the reason for refusal otherwise. Records
  // are loaded before the --keep fields are applied, and the dump is set up last.
  simcard::MerrionStore store(options.version_texts);
  if (!options.records_path.empty()) {
    const std::string refused = store.Load(options.records_path);
    if (!refused.empty()) return Fail("bad records: ", refused.c_str());
  }
  for (const std::string& spec : options.keep) {
    const std::string refused = store.Keep(spec);
    if (!refused.empty()) return Fail(("bad value for --keep " + spec + ": ").c_str(), refused.c_str());
  }
  if (!options.dump_path.empty()) store.DumpTo(options.dump_path);

  // Ends with the program that started it, so a test that dies leaves no card behind.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // stdout may be a pipe whose reader stops after the first line; with SIGPIPE ignored, a later
  // write there fails with an error instead of ending the card.
  signal(SIGPIPE, SIG_IGN);

  // O_NOCTTY keeps the terminal from becoming the card's controlling terminal, and O_CLOEXEC keeps
  // it out of programs started later. grantpt and unlockpt must succeed before the device can be
  // opened.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    std::perror("simcard: pseudo-terminal");
    return 1;
  }
  const char* path = ptsname(master);
  // Holding the device open keeps its settings between the host's sessions and spares the card a
  // hung-up line while no host has it open. Raw, so nothing is echoed or translated.
  const int slave = open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios tio{};
  if (slave < 0 || tcgetattr(slave, &tio) != 0) {
    std::perror("simcard: device");
    return 1;
  }
  cfmakeraw(&tio);
  // TCSANOW applies the raw settings at once, before the path is printed and a host can open it.
  tcsetattr(slave, TCSANOW, &tio);

  // The path must be the first line, because CardProcess reads exactly one line. stdout is a pipe
  // there, so without fflush the line could stay in the buffer while the reader waits.
  std::printf("%s\n", path);
  std::fflush(stdout);
  // Never returns; the process ends on a signal.
  simcard::Run(master, options, store);
}
