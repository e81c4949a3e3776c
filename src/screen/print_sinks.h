// SPDX-License-Identifier: MIT
#pragma once
// The sinks of the printer that any program has: a screen on the platform,
// the lines as shown (for a log), a plain copy of what was typed, and
// several sinks at once.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/console.h"
#include "screen/transcript.h"

namespace rtconf {

// A screen on its console's platform: each step shown as it comes, its
// pauses and ticks waited out there. The break key pressed meanwhile runs
// the break sequence, which ends the run.
class PacedScreen final : public PrintSink {
 public:
  PacedScreen(Console& console, Transcript& place) : console_(console), place_(place) {}
  void take(const PrintStep& step) override;

 private:
  Console& console_;
  Transcript& place_;
};

// The lines as shown: each handed to `finished` once it ends, answers typed
// in place included.
class LineRecorder final : public PrintSink {
 public:
  explicit LineRecorder(std::function<void(std::string_view)> finished) : finished_(std::move(finished)) {}
  void take(const PrintStep& step) override;
  void note(std::string_view text) override { shown_.append(text); }

 private:
  std::function<void(std::string_view)> finished_;
  std::string shown_;
};

// What the printer typed, a "\n" for each line end (for the simulator and
// the tests).
class TextCopy final : public PrintSink {
 public:
  explicit TextCopy(std::string& text) : text_(text) {}
  void take(const PrintStep& step) override;

 private:
  std::string& text_;
};

// Every step to each sink in turn.
class PrintFanOut final : public PrintSink {
 public:
  std::vector<PrintSink*> sinks;
  void take(const PrintStep& step) override {
    for (PrintSink* sink : sinks) sink->take(step);
  }
  void note(std::string_view text) override {
    for (PrintSink* sink : sinks) sink->note(text);
  }
};

}  // namespace rtconf
