// The file entry point of the parser: opens the log and the configuration file, runs the parse
// over the file's bytes and writes the closing lines of the log.
#pragma once

#include "records.hpp"

namespace quillet {

// Result 0 after a clean parse (then `handOver` has been called), 1 after errors or when the
// file cannot be read, 2 when the log cannot be created. Both files are closed on return.
int parseIniFile(const char* iniPath, const char* logPath, Records& records, int (*handOver)());

}  // namespace quillet
