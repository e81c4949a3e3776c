// SPDX-License-Identifier: MIT
// Arbitrary terminal bytes through the key decoder and on into the line
// editor. The first byte picks the terminal's codeset and its erase byte.
// No escape byte ever comes out as a key, every printable key is a well-formed
// Shift-JIS character, and the edited line stays within 255 bytes of
// printable, well-formed Shift-JIS.

#include <cstddef>
#include <cstdint>
#include <string>

#include "screen/console.h"
#include "screen/line_input.h"
#include "sim/virtual_platform.h"
#include "terminal/key_decoder.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

void check_key(const rtconf::KeyEvent& e) {
  if (e.refused) return;
  if (e.key.is_control())
    check(e.key.lead != 0x1B);
  else
    check(rtconf::is_sjis_character(e.key.lead, e.key.trail));
}

void check_line(const std::string& line) {
  check(line.size() <= static_cast<std::size_t>(rtconf::line_limit));
  for (std::size_t i = 0; i < line.size();) {
    const auto lead = static_cast<std::uint8_t>(line[i]);
    rtconf::Key key{lead, 0};
    if (rtconf::is_lead_byte(lead)) {
      check(i + 1 < line.size());
      key.trail = static_cast<std::uint8_t>(line[i + 1]);
    }
    check(rtconf::is_sjis_character(key.lead, key.trail));
    i += key.is_double() ? 2 : 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto codeset = static_cast<rtconf::Codeset>(data[0] % 3);
  rtconf::KeyDecoder decoder = rtconf::make_key_decoder(codeset, (data[0] & 4) ? 0x08 : 0x7F);
  rtconf::VirtualPlatform platform;
  auto take = [&](const rtconf::KeyEvents& events) {
    check(events.count >= 0 && events.count <= 3);
    for (const rtconf::KeyEvent& e : events) {
      check_key(e);
      if (!e.refused) platform.type_key(e.key);  // the real platform beeps for a refusal
    }
  };
  for (std::size_t i = 1; i < size; ++i) take(rtconf::decoder_feed(decoder, data[i]));
  take(rtconf::decoder_timeout(decoder));
  check(!rtconf::decoder_pending(decoder));
  platform.type_control(rtconf::keys::enter);

  rtconf::Console console;
  console.platform = &platform;
  try {
    console_locate(console, 23, 1);
    check_line(rtconf::console_read_line(console, ""));
  } catch (const rtconf::ProgramEnded&) {
    // The break key ends the program; that is fine here.
  }
  return 0;
}
