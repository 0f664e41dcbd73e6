// The measured Merrion: the library's own objects linked once more with two more exports, through
// which a benchmark puts a counting line and a measuring clock under the protocol of the very
// library the wizard loads by name. Nothing else differs from libmerrion.so.
#include "link.h"
#include "tessary/serial.h"

#define MEASURED_API extern "C" __attribute__((visibility("default")))

// Installs `line` under the protocol and `clock` under the serial layer (nullptr restores each).
MEASURED_API void MeasuredMerrionInstall(merrion::link::Line* line, tessary::serial::Clock* clock) {
  merrion::link::SetLine(line);
  tessary::serial::SetClock(clock);
}

// The library's own serial line, for a line that passes everything on to it.
MEASURED_API merrion::link::Line* MeasuredMerrionSerialLine() { return &merrion::link::SerialLine(); }
