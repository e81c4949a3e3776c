// SPDX-License-Identifier: MIT
#include "cli/help_text.h"

namespace rtconf {

namespace {

constexpr std::string_view english =
    "Usage: rtconf [OPTION]...\n"
    "A staged real-time chat conference of a fan forum: forty simulated members\n"
    "chat around you in Japanese, typed out live on an 80x25 screen.\n"
    "\n"
    "Options:\n"
    "  -s, --speed=FACTOR  typing speed of the crowd, 2 is twice as fast\n"
    "                      (0.25 to 16; default 1)\n"
    "  -m, --minutes=N     length of the conference in minutes (1 to 60; default 15)\n"
    "      --seed=N        seed the random draws with N (0 to 4294967295) instead of\n"
    "                      the clock: the same seed and the same typed lines give\n"
    "                      the same conference\n"
    "  -q, --quiet         no beep (refused keys are still refused)\n"
    "  -l, --log=FILE      append the conference as shown to FILE, as UTF-8 text\n"
    "      --phrases=FILE  play with the phrase pack FILE, or the installed pack\n"
    "                      of that name, instead of the built-in phrases\n"
    "      --print-phrases write the built-in phrase pack, to start one of your own\n"
    "      --list-phrases  list the installed phrase packs and exit\n"
    "      --help          show this help and exit\n"
    "      --version       show the version and the licence and exit\n"
    "\n"
    "Sign on with a handle, choose channel 1, then type chat lines or commands:\n"
    "  /U         member list            /E         leave the conference\n"
    "  /?         help                   /EC ON     echo your lines (on at start)\n"
    "  /EC OFF    no echo                /HA        change your handle\n"
    "  /CALL n    call member JOB n      /RECALL n  send member JOB n out\n"
    "  /SC        the organizer's notice /STAT      head count\n"
    "  /BREAK     close the conference now\n"
    "\n"
    "Editing keys on the input row:\n"
    "  Left/Right  move           Home (Ctrl+K) / End (Ctrl+N)  start / end\n"
    "  Backspace, Delete          Ctrl+E erase to end, Ctrl+U erase line\n"
    "  Ctrl+B / Ctrl+F  previous / next word   Tab  to the next multiple of 8\n"
    "  Insert (Ctrl+R)  insert or overwrite    Enter  send the line\n"
    "  Ctrl+C  break: asks for one more key, then ends the program\n"
    "  Ctrl+Z  suspend (where the shell has job control; fg to come back)\n"
    "\n"
    "Needs a terminal of at least 80 columns by 24 rows, in a UTF-8, Shift_JIS\n"
    "or EUC-JP locale. Exit status: 0 at the end of a conference, 1 when the\n"
    "terminal is unusable or the log could not be written, 2 for a wrong option\n"
    "or a phrase pack with faults.\n";

constexpr std::string_view japanese =
    "使い方: rtconf [オプション]...\n"
    "ファンフォーラムのリアルタイム会議を演じます。４０人の仮想メンバーが\n"
    "あなたのまわりで日本語でチャットし、80x25 の画面に一文字ずつ打ち出されます。\n"
    "\n"
    "オプション:\n"
    "  -s, --speed=倍率    メンバーの打鍵速度。2 で２倍速 (0.25～16、既定は 1)\n"
    "  -m, --minutes=N     会議の長さ (分、1～60、既定は 15)\n"
    "      --seed=N        時計の値のかわりに N (0～4294967295) で乱数を初期化。\n"
    "                      同じ N と同じ入力なら同じ会議になります\n"
    "  -q, --quiet         ビープを鳴らさない (受け付けないキーは今までどおり拒否)\n"
    "  -l, --log=ファイル  表示した会議をファイルに UTF-8 テキストで追記\n"
    "      --phrases=ファイル\n"
    "                      組み込みのかわりにフレーズパックで会議をする\n"
    "                      (ファイルか、インストール済みのパックの名前)\n"
    "      --print-phrases 組み込みのフレーズパックを出力 (自作パックのひな形に)\n"
    "      --list-phrases  インストール済みのフレーズパックを一覧して終了\n"
    "      --help          このヘルプを表示して終了\n"
    "      --version       バージョンとライセンスを表示して終了\n"
    "\n"
    "ハンドルを入れ、チャンネル 1 を選んだら、発言かコマンドを入力します:\n"
    "  /U         メンバー一覧           /E         会議から抜ける\n"
    "  /?         ヘルプ                 /EC ON     自分の入力をエコー (最初はオン)\n"
    "  /EC OFF    エコーしない           /HA        ハンドルを変える\n"
    "  /CALL n    JOB n のメンバーを呼ぶ /RECALL n  JOB n のメンバーを退室させる\n"
    "  /SC        主催者からのお知らせ   /STAT      人数\n"
    "  /BREAK     すぐに会議を終える\n"
    "\n"
    "入力行の編集キー:\n"
    "  ←/→  一文字移動          Home (Ctrl+K) / End (Ctrl+N)  行頭 / 行末\n"
    "  Backspace, Delete         Ctrl+E 行末まで消去、Ctrl+U 行を消去\n"
    "  Ctrl+B / Ctrl+F  前 / 次の単語       Tab  次の 8 の倍数まで\n"
    "  Insert (Ctrl+R)  挿入と上書きの切替  Enter  行を送る\n"
    "  Ctrl+C  ブレーク: もう一つキーを押すとプログラムを終了\n"
    "  Ctrl+Z  一時停止 (シェルにジョブ制御があるとき。fg で戻る)\n"
    "\n"
    "80 桁 24 行以上の端末と、UTF-8、Shift_JIS、EUC-JP のいずれかのロケールが\n"
    "必要です。終了ステータス: 会議の終わりで 0、端末が使えないときと\n"
    "ログを書けなかったとき 1、オプションの誤りか、フレーズパックに誤りが\n"
    "あるとき 2。\n";

}  // namespace

std::string_view help_text_english() { return english; }
std::string_view help_text_japanese() { return japanese; }

std::string version_text() {
  return "rtconf " RTCONF_VERSION
         "\n"
         "Copyright (C) 2026 the rtconf developers\n"
         "License MIT: <https://opensource.org/licenses/MIT>\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

bool japanese_messages(const char* lc_all, const char* lc_messages, const char* lang) {
  for (const char* value : {lc_all, lc_messages, lang}) {
    if (value != nullptr && *value != '\0') return std::string_view(value).starts_with("ja");
  }
  return false;
}

}  // namespace rtconf
