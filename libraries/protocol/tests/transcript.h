// Test helpers for the console dialogue: a line that records what the host does (bytes written,
// pauses, reads with their time-outs) while passing everything to the serial port, and a scripted
// console on the far side of a pseudo-terminal.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link.h"
#include "pty_line.h"

namespace merrion::testing {

// Printable bytes as they are, others as \xNN, so transcripts read like the dialogue.
inline std::string Escape(const std::string& bytes) {
  std::string out;
  static const char* digits = "0123456789ABCDEF";
  for (unsigned char b : bytes) {
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      out += static_cast<char>(b);
    } else if (b == '\r') {
      out += "\\r";
    } else if (b == '\n') {
      out += "\\n";
    } else {
      out += "\\x";
      out += digits[b >> 4];
      out += digits[b & 15];
    }
  }
  return out;
}

// Entries: "w <bytes>" (consecutive writes merged), "p <ms>", "r <got>/<asked>@<timeout>".
class RecordingLine final : public link::Line {
 public:
  RecordingLine() { link::SetLine(this); }
  ~RecordingLine() override { link::SetLine(nullptr); }

  void Write(const uint8_t* bytes, size_t count) override {
    const std::string text(reinterpret_cast<const char*>(bytes), count);
    if (!entries_.empty() && entries_.back().rfind("w ", 0) == 0) {
      pending_ += text;
      entries_.back() = "w " + Escape(pending_);
    } else {
      pending_ = text;
      entries_.push_back("w " + Escape(text));
    }
    link::SerialLine().Write(bytes, count);
  }
  size_t Read(uint8_t* buffer, size_t count, unsigned timeout_ms) override {
    const size_t got = link::SerialLine().Read(buffer, count, timeout_ms);
    entries_.push_back("r " + std::to_string(got) + "/" + std::to_string(count) + "@" + std::to_string(timeout_ms));
    return got;
  }
  void Pause(unsigned ms) override {
    entries_.push_back("p " + std::to_string(ms));
    link::SerialLine().Pause(ms);
  }
  const std::vector<std::string>& entries() const { return entries_; }

 private:
  std::vector<std::string> entries_;
  std::string pending_;
};

// A console that waits for exactly the bytes of each step and answers with the step's reply.
struct Step {
  std::string expect;
  std::string reply;
};

class ScriptedConsole {
 public:
  ScriptedConsole(Pty& pty, std::vector<Step> steps) : pty_(pty), steps_(std::move(steps)) {
    thread_ = std::thread([this] { Play(); });
  }
  ~ScriptedConsole() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  // What arrived that the script did not expect, or steps never reached.
  std::string Problems() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    return problems_;
  }

 private:
  void Play() {
    for (const Step& step : steps_) {
      std::string got;
      while (got.size() < step.expect.size()) {
        if (stop_) return Note("never received: " + Escape(step.expect) + " (got " + Escape(got) + ")");
        std::string chunk = pty_.Sent(0);
        if (chunk.empty()) {
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          continue;
        }
        got += chunk;
      }
      if (got != step.expect) return Note("expected " + Escape(step.expect) + ", got " + Escape(got));
      if (!step.reply.empty()) pty_.Feed(step.reply);
    }
    // Anything after the script is a problem too.
    while (!stop_) {
      const std::string extra = pty_.Sent(0);
      if (!extra.empty()) return Note("unexpected: " + Escape(extra));
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  void Note(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    problems_ += text;
  }

  Pty& pty_;
  std::vector<Step> steps_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string problems_;
  std::thread thread_;
};

}  // namespace merrion::testing
