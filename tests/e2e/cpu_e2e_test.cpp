// SPDX-License-Identifier: MIT
// Nothing spins: the CPU time the kernel charged to the process (utime +
// stime in /proc/<pid>/stat, in clock ticks) over a stretch of real time,
// waiting for a line and while the crowd types.

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/e2e_test.h"

namespace rtconf::e2e {
namespace {

long cpu_ticks(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // Fields after the command name; utime and stime are the 14th and 15th.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

// The ticks charged over `span`, reported for the record.
long ticks_over(TmuxSession& pane, std::chrono::seconds span, const char* what) {
  const long before = cpu_ticks(pane.program_pid());
  std::this_thread::sleep_for(span);
  const long used = cpu_ticks(pane.program_pid()) - before;
  const long available = span.count() * sysconf(_SC_CLK_TCK);
  ::testing::Test::RecordProperty(what, std::to_string(used) + " of " + std::to_string(available) + " ticks");
  std::cout << what << ": " << used << " of " << available << " ticks\n";
  return used * 1000 / available;  // per mille
}

// The sanitizers' checks cost CPU of their own, in the program as much as
// anywhere: the measure is for the build without them.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

class CpuE2e : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    if (!IsSkipped() && sanitized)
      GTEST_SKIP() << "CPU use is measured without the sanitizers, whose checks cost CPU of their own";
  }
};

TEST_F(CpuE2e, WaitingForALineUsesNoCpu) {
  TmuxSession pane;
  ASSERT_TRUE(pane.wait_for_text(handle_prompt, quick_bound));
  ASSERT_TRUE(pane.wait_for([&] { return pane.program_pid() > 0; }, quick_bound));
  EXPECT_LT(ticks_over(pane, 10s, "waiting"), 1) << "over 0.1% of one CPU while waiting for a line";
  EXPECT_TRUE(pane.program_running());
}

// The one test of the crowd at its real pace, which it measures.
TEST_F(CpuE2e, TypingOutUsesUnderOnePercent) {
  TmuxSession pane;
  ASSERT_TRUE(sign_on(pane, "ゆうき"));
  pane.type_line("こんばんは");
  // Each chat line gives up to seven chatter turns; seven can end within the
  // measurement when the draws are short, so three more lines wait their turn
  // in the type-ahead and the crowd is still typing when it ends.
  pane.type_line("今週の話、見た？");
  pane.type_line("へそ丸、よかったよね");
  pane.type_line("来週も楽しみ");
  pane.type_line("また来ます");
  ASSERT_TRUE(pane.wait_for_text("ＳＴＡＲＴ"));
  const std::vector<std::string> start = pane.screen();
  EXPECT_LT(ticks_over(pane, 8s, "typing"), 10) << "1% or more of one CPU while typing out";
  // It was typing all along, not waiting.
  const std::vector<std::string> later = pane.screen();
  EXPECT_NE(later, start);
  EXPECT_FALSE(pane.wait_until_still(1s, 1s)) << "the crowd stopped typing during the measurement";
}

}  // namespace
}  // namespace rtconf::e2e
