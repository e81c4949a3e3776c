// SPDX-License-Identifier: MIT
#include "phrases/line_forms.h"

#include "services/text.h"

namespace rtconf {

namespace {

// Replaces `from` wherever it starts on a character boundary: a trail byte
// may look like the first byte of `from`.
void replace_characters(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t pos = 0; pos < text.size();) {
    if (std::string_view(text).substr(pos).starts_with(from)) {
      text.replace(pos, from.size(), to);
      // Going on past the new text keeps it from being matched again.
      pos += to.size();
    } else {
      pos += static_cast<std::size_t>(char_length_at(text, pos));
    }
  }
}

}  // namespace

// `body` must stay last and unaltered: said_line finds its start by counting back from the end of
// the line.
std::string conference_line(std::string_view speaker, std::string_view body) {
  std::string line(line_opening);
  line += speaker;
  line += line_speaker_end;
  line += body;
  return line;
}

std::string line_body(const LineForm& form, std::string_view item, std::string_view addressee,
                      std::string_view quoted) {
  // The item is the speaker here, so it goes into the line through conference_line and not into
  // the body.
  if (form.speaker == the_item) return std::string(form.after);
  std::string body = form.quoted != 0 ? conference_line(quoted, item) : std::string(item);
  body += form.after;
  // The handle must end the body, as said_line measures its span back from the end.
  if (form.addressee != nobody) body += addressee;
  return body;
}

std::string banner_body(std::string_view forum, std::string_view word, std::string_view stamp) {
  constexpr std::string_view dashes = "－－－－"_sj;
  std::string body(dashes);
  body += ' ';
  body += forum;
  // `start_word` and `end_word` bring their own spaces on both sides.
  body += word;
  body += stamp;
  body += dashes;
  return body;
}

std::string skit_for_minutes(std::string_view skit, int minutes) {
  std::string told(skit);
  if (minutes == 15) return told;
  std::string digits;
  // A full-width digit is two bytes, counted from 1: '5' starts at 2 * 5 + 1 = 11. `minutes` must
  // not be negative, as the table has no minus sign.
  for (const char d : std::to_string(minutes))
    digits += byte_mid("０１２３４５６７８９"_sj, 2 * (d - '0') + 1, 2);
  replace_characters(told, "１５分"_sj, digits + std::string("分"_sj));
  replace_characters(told, "１５時間"_sj, digits + std::string("時間"_sj));
  return told;
}

}  // namespace rtconf
