// SPDX-License-Identifier: MIT
#include "cli/answers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace rtconf {
namespace {

// What an answer wrote on standard output and standard error.
struct Written {
  int status = -1;
  std::string out, err;
};

// Rewinds first, because the writer left the position at the end. Closing a tmpfile stream also
// deletes its file, so a stream can be read through here just once.
std::string contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

// Runs the answer inside the test process, with temporary files standing in for the two standard
// streams, so each text can be compared whole.
Written answer(CommandAction action, std::string error = {}) {
  ParsedCommandLine parsed;
  parsed.action = action;
  parsed.error = std::move(error);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Written w;
  w.status = answer_command_line(parsed, Codeset::utf8, out, err);
  w.out = contents(out);
  w.err = contents(err);
  return w;
}

// The error is passed without the "rtconf: " prefix or the hint; both must come from the answer
// itself.
TEST(Answers, AUsageErrorPointsToTheHelpAndExitsTwo) {
  const Written w = answer(CommandAction::usage_error, "unknown or ambiguous option '--x'");
  EXPECT_EQ(w.status, 2);
  EXPECT_EQ(w.out, "");
  EXPECT_EQ(w.err, "rtconf: unknown or ambiguous option '--x'\nTry 'rtconf --help' for more information.\n");
}

}  // namespace
}  // namespace rtconf
