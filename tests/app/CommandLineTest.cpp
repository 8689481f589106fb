/*
 * Checks how CommandLine::Parse turns an argument list, given without the program name, into
 * either filled options or one line of error text. An empty `error` means the list was taken; the
 * tests then read the fields of `options`, while refusals are compared with the exact message.
 * There is no fixture, and each test makes its own calls. Tables carry the many refusals and the
 * accepted combinations, so a new option or mode usually means a new row as well as a field check.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace tt {
namespace {

// Both spellings of a value are mixed: `--seed=9` carries it in one argument, `--frames 120` in
// two, so the parser has to consume "120" with its option instead of reading it as an option
// itself.
TEST(CommandLine, ParsesKnownOptions) {
  auto r = CommandLine::Parse({"--headless", "--frames", "120", "--seed=9", "--save-dir", "/tmp/x", "--settings", "s.json"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 120);
  EXPECT_EQ(r.options.seed, 9u);
  EXPECT_EQ(r.options.saveDir, "/tmp/x");
  EXPECT_EQ(r.options.settingsFile, "s.json");
}

// Messages are compared whole, so wording and quoting are part of what is checked. "-3" after
// `--frames` counts as its value and is reported as bad, not as missing; "12x" shows that a
// leading number is not enough, the whole text must parse.
TEST(CommandLine, RejectsWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    // The expected text as printed: "\\n" here is a backslash and an n, while the argument in the
    // same row holds a real newline.
    std::string error;
  } cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\" (see --help)"},
      {{"--frames"}, "option --frames needs a value N"},
      {{"--frames", "-3"}, "bad value \"-3\" for --frames"},
      {{"--frames", "12x"}, "bad value \"12x\" for --frames"},
      {{"--seed", "abc"}, "bad value \"abc\" for --seed"},
      {{"--skill", "pro"}, "bad value \"pro\" for --skill"},
      {{"--headless=1"}, "option --headless takes no value"},
      // Values are quoted: one holding a newline still prints one line.
      {{"--seed", "1\n2"}, "bad value \"1\\n2\" for --seed"},
      {{"--bad\noption"}, "unknown option \"--bad\\noption\" (see --help)"},
      // Modes that exclude each other.
      {{"--showcase", "--sandbox", "3"}, "options --showcase and --sandbox cannot be used together"},
      {{"--sandbox=3", "--tray-demo"}, "options --sandbox and --tray-demo cannot be used together"},
      {{"--tray-demo", "--autoplay", "2"}, "options --tray-demo and --autoplay cannot be used together"},
      {{"--autoplay", "2", "--events", "e.jsonl"}, "options --autoplay and --events cannot be used together"},
      {{"--events", "e.jsonl", "--showcase"}, "options --events and --showcase cannot be used together"},
      {{"--autoplay", "2", "--gallery", "out"}, "options --autoplay and --gallery cannot be used together"},
      {{"--print-profile", "--autoplay", "2"}, "options --print-profile and --autoplay cannot be used together"},
      {{"--print-profile"}, "option --print-profile needs --save-dir DIR"},
      {{"--kill-at-write", "0"}, "bad value \"0\" for --kill-at-write"},
      {{"--autoplay", "2", "--monkey", "9"}, "options --autoplay and --monkey cannot be used together"},
      {{"--monkey", "0"}, "bad value \"0\" for --monkey"},
      // Past the last level the tables answer.
      {{"--sandbox", "100000"}, "bad value \"100000\" for --sandbox (level indexes run from 0 to 99999)"},
  };
  for (const auto& c : cases) {
    auto r = CommandLine::Parse(c.args);
    EXPECT_EQ(r.error, c.error);
    // Looks at the result apart from the table, so a row whose expected text wrongly held a raw
    // newline would still fail.
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

TEST(CommandLine, ShortHelpVersionAndTheLastLevel) {
  EXPECT_TRUE(CommandLine::Parse({"-h"}).options.help);
  EXPECT_TRUE(CommandLine::Parse({"--version"}).options.version);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test: what follows "0." may change freely.
  EXPECT_EQ(CommandLine::VersionLine().rfind("trinket-tray 0.", 0), 0u) << CommandLine::VersionLine();
  auto last = CommandLine::Parse({"--sandbox", "99999", "--headless"});
  EXPECT_EQ(last.error, "");
  // The highest index taken; 100000, one higher, is refused in the table above.
  EXPECT_EQ(last.options.sandboxLevel, 99999);
  // Repeating an option is no error and the last value wins: 3, then 4, leaves 4.
  EXPECT_EQ(CommandLine::Parse({"--sandbox", "3", "--sandbox", "4"}).options.sandboxLevel, 4);
}

TEST(CommandLine, FrameTimeOptions) {
  auto r = CommandLine::Parse({"--fps", "--frame-log", "frames.txt"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.showFps);
  EXPECT_EQ(r.options.frameLog, "frames.txt");
  // An empty list is valid and leaves the defaults. Checking the off state too catches a flag that
  // is stuck on.
  EXPECT_FALSE(CommandLine::Parse({}).options.showFps);
  // With nothing after it, the option has no argument to consume.
  EXPECT_EQ(CommandLine::Parse({"--frame-log"}).error, "option --frame-log needs a value FILE");
  EXPECT_TRUE(CommandLine::Parse({"--memory-report", "--headless"}).options.memoryReport);
  EXPECT_FALSE(CommandLine::Parse({"--headless"}).options.memoryReport);
  EXPECT_TRUE(CommandLine::Parse({"--all-packs", "--autoplay", "3"}).options.allPacks);
  EXPECT_FALSE(CommandLine::Parse({"--autoplay", "3"}).options.allPacks);
}

TEST(CommandLine, ProfileReadingAndTheWriteKillSwitch) {
  auto r = CommandLine::Parse({"--print-profile", "--save-dir", "p"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.printProfile);
  auto k = CommandLine::Parse({"--headless", "--autoplay", "5", "--kill-at-write", "12"});
  ASSERT_EQ(k.error, "");
  EXPECT_EQ(k.options.killAtWrite, 12);
  // Zero stands for "not given". It cannot be confused with a typed value, since `--kill-at-write
  // 0` is refused.
  EXPECT_EQ(CommandLine::Parse({}).options.killAtWrite, 0);
}

TEST(CommandLine, MonkeyRunsHeadless) {
  auto r = CommandLine::Parse({"--monkey", "100000", "--seed", "7"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.monkeyEvents, 100000);
  // The list has no `--headless`, so the flag can only have been set by `--monkey`.
  EXPECT_TRUE(r.options.headless);  // no window, and a temporary profile unless --save-dir
  EXPECT_EQ(CommandLine::Parse({}).options.monkeyEvents, 0);
}

TEST(CommandLine, VerboseIsAFlagOffByDefault) {
  EXPECT_TRUE(CommandLine::Parse({"--verbose", "--headless"}).options.verbose);
  EXPECT_FALSE(CommandLine::Parse({"--headless"}).options.verbose);
  // Ties the help text to the parser: dropping the option from Usage fails here.
  EXPECT_NE(CommandLine::Usage().find("--verbose"), std::string::npos);
}

// An option is refused, as a bad value is, where the mode given does nothing with it, and an
// unknown popup name is refused before anything starts: one line, the value quoted.
TEST(CommandLine, OptionsAModeIgnoresAndUnknownPopupsAreRefused) {
  // The tail shared by the unknown popup messages, appended after the quoted name. The order of
  // the names counts, as the whole text is compared.
  const std::string popups =
      " for --popup (StateBoosterSelect, TimeUp, Fail, StarMultiple, NewPackProgress, NewPack, Clear, Rating, "
      "Setting, Shop, StateShopBooster, OpenChest, Pause, StateAdbreak, Leaderboard)";
  // Each row pairs arguments with the full message. "shop" is refused although "Shop" exists, so
  // names are case-sensitive. `--fps` with `--headless` is refused here but accepted below once
  // `--screenshot` is added.
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"--popup", "Sh\x1bop\n"}, "no popup named \"Sh\\x1bop\\n\"" + popups},
      {{"--popup", "shop"}, "no popup named \"shop\"" + popups},
      {{"--autoplay", "2", "--popup", "Shop"}, "option --popup has no effect with --autoplay"},
      {{"--autoplay", "2", "--screenshot", "a.png"}, "option --screenshot has no effect with --autoplay"},
      {{"--autoplay", "2", "--frames", "9"}, "option --frames has no effect with --autoplay"},
      {{"--autoplay", "2", "--time-to-home"}, "option --time-to-home has no effect with --autoplay"},
      {{"--sandbox", "3", "--play-level", "4"}, "option --play-level has no effect with --sandbox"},
      {{"--showcase", "--popup", "Pause"}, "option --popup has no effect with --showcase"},
      {{"--skill", "casual"}, "option --skill has no effect without --autoplay"},
      {{"--gallery", "out", "--frames", "9"}, "option --frames has no effect with --gallery"},
      {{"--gallery", "out", "--layout-file", "l.json"}, "option --layout-file has no effect with --gallery"},
      {{"--monkey", "9", "--screenshot", "a.png"}, "option --screenshot has no effect with --monkey"},
      {{"--events", "e.jsonl", "--seed", "3"}, "option --seed has no effect with --events"},
      {{"--events", "e.jsonl", "--save-dir", "d"}, "option --save-dir has no effect with --events"},
      {{"--print-profile", "--save-dir", "d", "--verbose"}, "option --verbose has no effect with --print-profile"},
      {{"--replay", "r.replay", "--seed", "3"}, "option --seed has no effect with --replay"},
      {{"--headless", "--fps"}, "option --fps has no effect with --headless unless --screenshot draws frames"},
      {{"--autoplay", "2", "--headless", "--frame-log", "f"},
       "option --frame-log has no effect with --headless unless --screenshot draws frames"},
  };
  for (const auto& [args, error] : refused) {
    // Names only the first argument; rows that share it are told apart by the expected message.
    SCOPED_TRACE(args.front());
    const auto r = CommandLine::Parse(args);
    EXPECT_EQ(r.error, error);
    // Neither a newline nor an escape character may come through raw, so a quoted value cannot
    // break the line or send control codes to a terminal.
    EXPECT_EQ(r.error.find_first_of("\n\x1b"), std::string::npos);
  }
  // What the scripts, tools and README run is still taken.
  const std::vector<std::string> accepted[] = {
      {"--headless", "--autoplay", "9", "--seed", "1", "--save-dir", "s", "--sound-log", "l", "--kill-at-write", "3"},
      {"--headless", "--autoplay", "9", "--skill", "casual", "--play-level", "40", "--remote-values", "r", "--settings", "s"},
      {"--headless", "--all-packs", "--autoplay", "9", "--memory-report", "--verbose"},
      {"--save-dir", "s", "--popup", "Shop", "--screenshot", "shop.png", "--frames", "120"},
      {"--save-dir", "s", "--layout-file", "l.json", "--remote-values", "r", "--play-level", "9"},
      {"--save-dir", "s", "--play-level", "4", "--screenshot", "h.png", "--frames", "320", "--fps", "--headless"},
      {"--tray-demo", "--headless", "--screenshot", "t.png", "--frames", "280"},
      {"--sandbox", "40", "--headless", "--seed", "7", "--frames", "600"},
      {"--monkey", "50", "--seed", "2", "--play-level", "3"},
      {"--gallery", "out", "--window", "1080x2400", "--save-dir", "s"},
      {"--print-profile", "--save-dir", "s"},
      {"--events", "e.jsonl"},
      {"--autoplay", "3", "--fps", "--frame-log", "f"},
      {"--replay", "r.replay", "--headless", "--check"},
      {"--events", "e.jsonl", "--help"},
  };
  // Only acceptance is checked, not the resulting fields. A failure prints the first two
  // arguments, so each row needs at least two: `at(1)` throws on a shorter one.
  for (const auto& args : accepted) EXPECT_EQ(CommandLine::Parse(args).error, "") << args.front() << " " << args.at(1);
}

}  // namespace
}  // namespace tt
