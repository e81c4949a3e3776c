// SPDX-License-Identifier: MIT
// The message catalogue is read once, at the set-up, before any signal is
// held: no later message opens a file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "messages/catalogue.h"
#include "support/scratch_folder.h"

namespace rtconf {
namespace {

TEST(Catalogue, IsReadAtTheSetUpAndNeverAgain) {
  if (std::setlocale(LC_ALL, "ja_JP.UTF-8") == nullptr)
    GTEST_SKIP() << "the locale ja_JP.UTF-8 is missing (.ci/run makes it with localedef)";
  std::setlocale(LC_ALL, "C");
  const testing::ScratchFolder scratch;
  const std::string dir = scratch.path;
  const std::string messages = dir + "/ja/LC_MESSAGES";
  std::filesystem::create_directories(messages);
  std::filesystem::copy_file(RTCONF_BUILD_DIR "/locale/ja/LC_MESSAGES/rtconf.mo", messages + "/rtconf.mo");
  const pid_t child = fork();
  if (child == 0) {
    alarm(10);  // a read of the FIFO below waits for a writer that never comes
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    unsetenv("LANGUAGE");
    messages_set_up(std::vector<std::string>{dir});
    // The catalogue is now a FIFO: a message that opened it would wait.
    unlink((messages + "/rtconf.mo").c_str());
    mkfifo((messages + "/rtconf.mo").c_str(), 0600);
    _exit(std::strcmp(tr("the help"), "the help") != 0 ? 0 : 3);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_FALSE(WIFSIGNALED(status)) << "a message opened the catalogue again (signal " << WTERMSIG(status)
                                    << ")";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the message was not translated";
}

}  // namespace
}  // namespace rtconf
