// SPDX-License-Identifier: MIT
#include "cli/pack_answers.h"

#include <algorithm>

#include "cli/written_answer.h"
#include "conference/phrase_store.h"
#include "encoding/escaped.h"
#include "phrases/pack_files.h"
#include "phrases/phrase_problems.h"

namespace rtconf {

std::vector<std::string> installed_pack_dirs() {
  // The installed folder, then the copies a build tree keeps beside its program.
  static constexpr std::string_view from_program[] = {RTCONF_PACKS_FROM_PROGRAM, RTCONF_PACKS_IN_BUILD};
  return pack_directories(from_program, RTCONF_PACK_DIR);
}

int print_built_in_phrases(std::FILE* out, std::FILE* err) {
  return write_answer(shipped_phrase_source(), "phrases", out, err);
}

int list_installed_phrases(Codeset codeset, std::FILE* out, std::FILE* err) {
  const std::vector<std::string> dirs = installed_pack_dirs();
  const std::vector<InstalledPack> packs = installed_packs(dirs);
  if (packs.empty()) {
    std::fprintf(err, "rtconf: no phrase packs are installed (looked in %s)\n",
                 escaped_for_message(dirs.back()).c_str());
    return 1;
  }
  std::string list;
  for (const InstalledPack& pack : packs) {
    std::string name = escaped_for_message(pack.name);
    if (!pack.title.empty()) name.resize(std::max<std::size_t>(name.size() + 2, 14), ' ');
    list += name + for_terminal(pack.title, "CP932", codeset, "") + "\n";
  }
  return write_answer(list, "list of phrase packs", out, err);
}

bool load_requested_phrases(std::string_view name_or_path, Codeset codeset, std::string& store,
                            std::FILE* err) {
  std::string report;
  if (phrase_pack_load(name_or_path, installed_pack_dirs(), store, report)) return true;
  // The messages are ASCII but for the fixed texts of the rules.
  const std::string shown = for_terminal(report, "UTF-8", codeset, escaped_for_message(report));
  std::fputs(("rtconf: the phrase pack cannot be used:\n" + shown).c_str(), err);
  return false;
}

}  // namespace rtconf
