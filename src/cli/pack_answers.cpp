// SPDX-License-Identifier: MIT
#include "cli/pack_answers.h"

#include <algorithm>
#include <cstdlib>

#include "cli/answers.h"
#include "cli/written_answer.h"
#include "conference/phrase_store.h"
#include "encoding/codec.h"
#include "encoding/escaped.h"
#include "messages/catalogue.h"
#include "phrases/pack_files.h"
#include "phrases/phrase_problems.h"

namespace rtconf {

namespace {

// The pack's faults, after the line that says which pack.
void say_pack_faults(const std::string& report, std::FILE* err) {
  // The report comes ready-made from the pack functions; the callers choose the exit status or
  // result themselves.
  say_error(err, std::string(tr("the phrase pack cannot be used:")) + "\n" + report);
}

std::string own_pack_dir() { return user_pack_directory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

}  // namespace

std::vector<std::string> installed_pack_dirs() {
  // The player's own folder, then the installed one, then the copies a build
  // tree keeps beside its program.
  static constexpr std::string_view from_program[] = {RTCONF_PACKS_FROM_PROGRAM, RTCONF_PACKS_IN_BUILD};
  std::vector<std::string> dirs = pack_directories(from_program, RTCONF_PACK_DIR);
  const std::string own = own_pack_dir();
  if (!own.empty()) dirs.insert(dirs.begin(), own);
  return dirs;
}

int print_phrases(const std::optional<std::string>& name_or_path, std::FILE* out, std::FILE* err) {
  // With no name given no folder is searched, so this way out yields only write_answer's 0 or 1,
  // never 2.
  if (!name_or_path) return write_answer(shipped_phrase_source(), tr("the phrases"), out, err);
  std::string text, report;
  if (!phrase_pack_file(*name_or_path, installed_pack_dirs(), text, report)) {
    say_pack_faults(report, err);
    // 2 tells an unusable pack from the 1 that write_answer returns when the output itself fails.
    return 2;
  }
  return write_answer(text, tr("the phrases"), out, err);
}

int check_phrases(std::string_view name_or_path, Codeset codeset, std::FILE* out, std::FILE* err) {
  PackCheck check;
  if (!phrase_pack_check(name_or_path, installed_pack_dirs(), check, true)) {
    say_pack_faults(check.report, err);
    return 2;
  }
  // The message in the locale's words; the pack's own title and forum as
  // --list-phrases and the conference show them, even where the locale
  // has no codeset of its own.
  const char* how = check.read_as_cp932 ? tr("code page 932") : "UTF-8";
  const std::string format =
      in_locale_encoding(tr("%s: a sound phrase pack (%s): %d records, title \"%s\", forum \"%s\""));
  const std::string line =
      formatted(format.c_str(), in_locale_encoding(escaped_for_message(check.path)).c_str(),
                in_locale_encoding(how).c_str(), check.records,
                for_terminal(check.title, "CP932", codeset, "?").c_str(),
                for_terminal(check.forum, "CP932", codeset, "?").c_str());
  const int status = write_answer(line + "\n", tr("the check"), out, err);
  // Warnings do not make a pack unsound: they follow the summary, on the
  // error output, the rows and handles they quote shown as the title is.
  const std::string warnings = shown_with_pack_words(
      check.warnings, [](std::string_view words) { return in_locale_encoding(words); },
      [codeset](std::string_view words) { return for_terminal(words, "CP932", codeset, "?"); });
  if (!warnings.empty()) std::fputs(warnings.c_str(), err);
  return status;
}

int list_installed_phrases(Codeset codeset, std::FILE* out, std::FILE* err) {
  const std::vector<std::string> dirs = installed_pack_dirs();
  const std::vector<InstalledPack> packs = installed_packs(dirs);
  if (packs.empty()) {
    say_error(err, formatted(tr("no phrase packs are installed (looked in %s)"),
                             escaped_for_message(dirs.back()).c_str()) +
                       "\n");
    return 1;
  }
  // Under each folder, indented, the packs found there first. The player's
  // own folder is named even before it holds anything, so that they know
  // where theirs go.
  std::string list;
  const std::string own = own_pack_dir();
  if (!own.empty() && packs.front().dir != own)
    list += escaped_for_message(own) + ": " + in_locale_encoding(tr("none yet")) + "\n";
  for (std::size_t i = 0; i < packs.size(); ++i) {
    const InstalledPack& pack = packs[i];
    if (i == 0 || pack.dir != packs[i - 1].dir) list += escaped_for_message(pack.dir) + ":\n";
    std::string name = "  " + escaped_for_message(pack.name);
    if (!pack.title.empty()) name.resize(std::max<std::size_t>(name.size() + 2, 16), ' ');
    list += name + for_terminal(pack.title, "CP932", codeset, "") + "\n";
  }
  return write_answer(list, tr("the list of phrase packs"), out, err);
}

bool load_requested_phrases(std::string_view name_or_path, std::string& store, std::FILE* err) {
  std::string report;
  if (phrase_pack_load(name_or_path, installed_pack_dirs(), store, report)) return true;
  say_pack_faults(report, err);
  return false;
}

}  // namespace rtconf
