// SPDX-License-Identifier: MIT
#include "screen/print_sinks.h"

namespace rtconf {

void PacedScreen::take(const PrintStep& step) {
  // A wait comes before what it does to the screen: the character stays
  // where it was typed for its pause, and only then does the line lift.
  if (step.kind == PrintStep::Kind::pause && console_.platform->pause(step.units)) console_break(console_);
  if (step.kind == PrintStep::Kind::tick && console_.platform->wait_clock_tick()) console_break(console_);
  transcript_take(console_, place_, step);
}

void LineRecorder::take(const PrintStep& step) {
  if (step.kind == PrintStep::Kind::character) {
    char bytes[2];
    shown_.append(step_character(step, bytes));
  } else if (step.kind == PrintStep::Kind::line_end) {
    finished_(shown_);
    shown_.clear();
  }
}

void TextCopy::take(const PrintStep& step) {
  if (step.kind == PrintStep::Kind::character) {
    char bytes[2];
    text_.append(step_character(step, bytes));
  } else if (step.kind == PrintStep::Kind::line_end) {
    text_.push_back('\n');
  }
}

}  // namespace rtconf
