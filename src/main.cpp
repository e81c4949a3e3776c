// SPDX-License-Identifier: MIT
// rtconf: a staged real-time chat conference in a terminal of 80 x 24 or more.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "cli/answers.h"
#include "cli/catalogue_place.h"
#include "cli/options.h"
#include "cli/pack_answers.h"
#include "cli/replay.h"
#include "cli/web_place.h"
#include "encoding/codeset.h"
#include "flow/player_alone.h"
#include "hosting/room_log.h"
#include "member/join_room.h"
#include "member/list_rooms.h"
#include "messages/catalogue.h"
#include "phrases/pack_files.h"
#include "room/run_room.h"
#include "terminal/run_terminal_session.h"
#include "web/web_door.h"

int main(int argc, char** argv) {
  rtconf::messages_set_up(rtconf::catalogue_dirs());
  const rtconf::ParsedCommandLine command_line = rtconf::parse_command_line(argc, argv);
  const std::string codeset_name = rtconf::locale_codeset_name();
  // The codeset, when the program can speak it.
  const std::optional<rtconf::Codeset> codeset = rtconf::codeset_from_name(codeset_name);
  // --help, --version, the phrase-pack answers or a usage error: answered
  // before the terminal is touched.
  if (command_line.action == rtconf::CommandAction::list_rooms) return rtconf::list_rooms(stdout, stderr);
  if (command_line.action != rtconf::CommandAction::run)
    return rtconf::answer_command_line(command_line, codeset.value_or(rtconf::Codeset::utf8), stdout, stderr);
  const rtconf::Options& options = command_line.options;
  rtconf::ConferenceChoices chosen;
  chosen.minutes = static_cast<float>(options.minutes);
  // A seed is always chosen here, so that the log can name it.
  const std::uint32_t seed = options.seed ? *options.seed : rtconf::seed_from_clock();
  chosen.seed = seed;
  std::string pack_store;  // outlives the conference
  if (options.phrases) {
    if (!rtconf::load_requested_phrases(*options.phrases, pack_store, stderr)) return 2;
    chosen.phrase_store = pack_store;
  }
  // Every refusal comes before a new log file is made (but a room's, which
  // joining the room checks later: a room that refuses the member leaves it
  // empty).
  const std::string pack_path =
      options.phrases ? rtconf::phrase_pack_path(*options.phrases, rtconf::installed_pack_dirs()) : "";
  rtconf::RequestedLog log;
  if (!rtconf::open_requested_log(options, pack_path, log, stderr)) return 2;
  // A log that does not exist yet is made once the terminal has taken the
  // program's modes (in a room, once the room is joined): a program that
  // cannot run leaves no new file.
  const auto make_log = [&options](std::string& error) {
    return rtconf::create_requested_log(options, error);
  };
  // A live room: the one who starts it chooses its conference, here, once
  // the pack is known to be sound; a member who joins plays the room's. A
  // member's log holds the transcript as their own screen shows it.
  if (options.room) {
    const rtconf::RoomChoices room{chosen, options.speed, options.phrases.value_or("")};
    const rtconf::RoomProcess start_room = [&room](int listen_fd, rtconf::RoomLog& room_log) {
      rtconf::RoomWorld world;
      world.log = [&room_log](std::string_view line) {
        rtconf::room_log_write(room_log, line, std::time(nullptr));
      };
      return rtconf::run_room(listen_fd, room, world);
    };
    // The web door is one more kind of member: each browser in it is one.
    if (options.web)
      return rtconf::run_web_door(rtconf::WebDoorRequest{
          *options.room, options.web->address, options.web->port, rtconf::web_page_dirs(), start_room});
    rtconf::TerminalSettings settings{options.speed, options.quiet, log.fd, codeset_name, ""};
    if (log.create) settings.make_log = make_log;
    const auto given = [](bool given, rtconf::UnusedOption bit) { return given ? bit : 0; };
    return rtconf::join_room(rtconf::JoinRequest{
        *options.room, settings, start_room,
        static_cast<std::uint8_t>(given(options.minutes_given, rtconf::unused_minutes) |
                                  given(options.seed.has_value(), rtconf::unused_seed) |
                                  given(options.phrases.has_value(), rtconf::unused_phrases) |
                                  given(options.speed_given, rtconf::unused_speed))});
  }
  if (!rtconf::terminal_usable(codeset_name)) return 1;
  rtconf::TerminalSettings settings{options.speed, options.quiet, log.fd, codeset_name,
                                    "rtconf " + rtconf::replay_options(options, seed)};
  if (log.create) settings.make_log = make_log;
  return rtconf::run_terminal_session(
      [&chosen](rtconf::Platform& platform) { return rtconf::run_conference_on(platform, chosen); },
      settings);
}
