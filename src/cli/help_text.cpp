// SPDX-License-Identifier: MIT
#include "cli/help_text.h"

#include "messages/catalogue.h"

namespace rtconf {

namespace {

// One catalogue entry a paragraph, so that a translation can change one
// without the others.
constexpr const char* help_paragraphs[] = {
    N_("Usage: rtconf [OPTION]...\n"
       "A staged real-time chat conference of a fan forum: forty simulated members\n"
       "chat around you in Japanese, typed out live on your terminal.\n"),
    N_("Options:\n"
       "  -s, --speed=FACTOR  typing speed of the crowd, 2 is twice as fast\n"
       "                      (0.25 to 16; default 1)\n"
       "  -m, --minutes=N     length of the conference in minutes (1 to 60; default 15)\n"
       "      --seed=N        seed the random draws with N (0 to 4294967295) instead of\n"
       "                      the clock: the same seed and the same typed lines give\n"
       "                      the same conference (the log's header names the seed)\n"
       "  -q, --quiet         no beep (refused keys are still refused)\n"
       "  -l, --log=FILE      append the conference as shown to FILE, as UTF-8 text,\n"
       "                      after a header with the seed and the options\n"
       "      --phrases=FILE  play with the phrase pack FILE, or the pack of that name\n"
       "                      (your own folder first, then the installed packs),\n"
       "                      instead of the built-in phrases\n"
       "      --print-phrases[=NAME]\n"
       "                      write the pack NAME, the one --phrases names, or the\n"
       "                      built-in one: the start of a pack of your own\n"
       "      --check-phrases=FILE\n"
       "                      check the pack FILE (or NAME) without playing, and exit\n"
       "      --list-phrases  list the phrase packs, folder by folder, and exit\n"
       "      --room=NAME     join the live room NAME, starting it when nobody has\n"
       "                      (a NAME with '/' is the path of its socket)\n"
       "      --list-rooms    list your live rooms, their members and minutes left\n"
       "  -h, --help          show this help and exit\n"
       "  -V, --version       show the version and the licence and exit\n"),
    N_("Your own packs go in $XDG_DATA_HOME/rtconf/phrases (by default\n"
       "~/.local/share/rtconf/phrases) as NAME.txt; man 5 rtconf-phrases tells\n"
       "how to write one.\n"),
    N_("A live room is one conference for everyone who joins it. Its socket is in\n"
       "$XDG_RUNTIME_DIR/rtconf (or /tmp/rtconf-UID); the --seed, --minutes,\n"
       "--phrases and --speed of whoever starts it choose its conference, and are\n"
       "ignored when joining. Friends elsewhere join over SSH:\n"
       "  ssh -t HOST rtconf --room NAME\n"),
    N_("Friends with a browser join through the room's web door:\n"
       "  rtconf --web=[ADDR:]PORT --room=NAME\n"
       "opens it and prints an address with a secret token to share, then a line\n"
       "for each browser that comes or goes, until Ctrl+C or the room's end. It\n"
       "listens on 127.0.0.1 unless ADDR says otherwise; anywhere else anyone with\n"
       "the address can join and nothing is encrypted: share it through ssh -L or a\n"
       "TLS proxy instead (man 6 rtconf).\n"),
    N_("Sign on with a handle, choose channel 1, then type chat lines or commands:\n"
       "  /U         member list            /E         leave the conference\n"
       "  /?         help                   /EC ON     echo your lines (on at start)\n"
       "  /EC OFF    no echo                /HA        change your handle\n"
       "  /CALL n    call member JOB n      /RECALL n  send member JOB n out\n"
       "  /SC        the organizer's notice /STAT      head count\n"
       "  /BREAK     close the conference now\n"
       "When the time is up, the room closes at your next chat line.\n"),
    N_("Editing keys on the input row:\n"
       "  Left/Right  move           Home (Ctrl+K) / End (Ctrl+N)  start / end\n"
       "  Backspace, Delete          Ctrl+E erase to end, Ctrl+U erase line\n"
       "  Ctrl+B / Ctrl+F  previous / next word   Tab  to the next multiple of 8\n"
       "  Insert (Ctrl+R)  insert or overwrite    Enter  send the line\n"
       "  Ctrl+C  break: asks for one more key, then ends the program\n"
       "  Ctrl+Z  suspend (where the shell has job control; fg to come back)\n"),
    N_("Needs a terminal of at least 80 columns by 24 rows, in a UTF-8, Shift_JIS\n"
       "or EUC-JP locale. Exit status: 0 at the end of a conference; 1 when the\n"
       "terminal is unusable, an answer could not be written, the log could not be\n"
       "written to the end, or a room could not be joined or let you go; 2 for a\n"
       "wrong option, a log that cannot be opened or a phrase pack with faults;\n"
       "3 when the room was stopped by a signal.\n"),
};

}  // namespace

// Looks up and joins the paragraphs on each call, so the result follows the catalogue in use at
// that moment; the table itself holds the English text. That English text is also what tr is given
// to look up, so rewording a paragraph changes its key and its translations must follow. The
// ranges and defaults printed here, such as 0.25 to 16 for the speed and 1 to 60 for the minutes,
// are typed by hand: a change to min_speed, max_speed, min_minutes, max_minutes or the defaults in
// Options has to be repeated in the table.
std::string help_text() {
  std::string text;
  // Each paragraph ends in its own newline, so the one put in front of the next makes a blank line
  // between them: the usage text ends with "terminal.\n", then come "\n" and "Options:\n". The
  // first paragraph gets none because text is still empty then. The order of the table is the
  // order on the screen. The std::string around tr is needed for the sum, since two C strings
  // cannot be added.
  for (const char* paragraph : help_paragraphs)
    text += (text.empty() ? "" : "\n") + std::string(tr(paragraph));
  // Still UTF-8, ending in the last paragraph's newline; answer_command_line converts it to the
  // locale's encoding before writing.
  return text;
}

// The name and version stand outside tr and so read the same in each language, while the notice
// below them is translated. As with help_text, the result is UTF-8 and the caller converts it.
std::string version_text() {
  // RTCONF_VERSION has to be a string literal: the compiler joins it with the literals on either
  // side before the addition runs, and a number or a variable there would not compile. The notice
  // is one catalogue entry of four lines, so a change to one of them changes the key for all four.
  return "rtconf " RTCONF_VERSION "\n" +
         std::string(tr("Copyright (C) 2026 the rtconf developers\n"
                        "License MIT: <https://opensource.org/licenses/MIT>\n"
                        "This is free software: you are free to change and "
                        "redistribute it.\n"
                        "There is NO WARRANTY, to the extent permitted by law.\n"));
}

}  // namespace rtconf
