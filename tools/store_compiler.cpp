// SPDX-License-Identifier: MIT
// rtconf-store-compiler SOURCE.txt STORE.inc SOURCE.inc
//
// Turns data/phrases.txt (UTF-8, one record a line: `ID item,item,"it, em"`)
// into the Shift-JIS phrase store, written as a list of byte values to be
// #included into an array initializer, and writes the source itself the same
// way for --print-phrases. The checks are the ones a pack loaded at run time
// passes; any fault stops the build with a message naming the line, the list
// and the record.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "phrases/pack_files.h"
#include "phrases/phrase_source.h"

namespace {

std::string as_initializer(const std::string& bytes) {
  std::ostringstream out;
  out << "// Generated from data/phrases.txt by rtconf-store-compiler. Do not edit.\n";
  char hex[8];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(hex, sizeof hex, "0x%02X,", static_cast<unsigned char>(bytes[i]));
    out << hex << ((i % 16 == 15 || i + 1 == bytes.size()) ? "\n" : "");
  }
  return out.str();
}

bool write_file(const char* path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (out.flush()) return true;
  std::cerr << path << ": cannot write\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: rtconf-store-compiler SOURCE.txt STORE.inc SOURCE.inc\n";
    return 2;
  }
  // A failed run must not leave an old store behind for the build to use.
  std::remove(argv[2]);
  std::remove(argv[3]);
  std::string text, error;
  if (!rtconf::phrase_file_read(argv[1], text, error)) {
    std::cerr << argv[1] << ": " << error << '\n';
    return 1;
  }
  const rtconf::PhraseCompilation compiled = rtconf::compile_phrase_source(text, true);
  if (compiled.problems.total > 0) {
    std::cerr << rtconf::problems_report(argv[1], compiled.problems) << argv[1] << ": "
              << compiled.problems.total << " problem(s); phrase store not written\n";
    return 1;
  }
  // A line that breaks badly on the screen is worth a look but stops nothing.
  if (compiled.warnings.total > 0) std::cerr << rtconf::warnings_report(argv[1], compiled.warnings);
  return write_file(argv[2], as_initializer(compiled.store)) && write_file(argv[3], as_initializer(text)) ? 0
                                                                                                          : 1;
}
