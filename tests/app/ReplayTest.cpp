/*
 * Checks the text format of a replay and the comparisons that put a difference into words, without
 * running a game. The parsing tests start from one sound text built by Sound, and WithLine swaps
 * single lines of it to make variants and damaged copies. Fields supplies small sealed digests,
 * both for the check and end lines of that text and for comparing states directly. The remaining
 * tests cover profile comparison and the conversion between pixels and canvas points, which
 * depends on the screen size held statically by eng::Input.
 */
#include "app/Replay.h"

#include <gtest/gtest.h>

#include "engine/core/Input.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tt {
namespace {

// Builds a digest in which only the tray value varies, so two calls with different arguments
// differ in exactly one field and in their hash.
StateDigest Fields(const std::string& tray) {
  StateDigest d;
  d.fields = {{"screen", "Game+Pause"}, {"tray", tray}, {"coins", "12"}};
  // Sealing comes after the fields are filled, because the hash covers them; a field changed later
  // needs another Seal.
  d.Seal();
  return d;
}

// A small sound replay: the header, a tap, a check and the end.
std::string Sound() {
  return std::string(
             "trinket-tray replay 2\n"
             "version 0.1.0\n"
             "seed 7\n"
             "start {\"window\":[540,960],\"notch\":0,\"allPacks\":false,\"playLevel\":-1,\"popup\":\"\","
             "\"clock\":639000000000000000,\"monkey\":300}\n"
             "settings {\"ad_fill_rate\":0.9,\"consent_required\":false}\n"
             "remote null\n"
             "cache \"{}\"\n"
             "profile [[\"Coin\",0,\"12\"],[\"Volume\",1,\"0.5\"],[\"Name\",2,\"a b\"]]\n"
             "events\n"
             "0 overlap 0\n"
             "3 down 270 480.5\n"
             "4 up 270 480.5\n"
             "4 background\n"
             "5 size 1080 1920\n"
             "6 event 1\n"
             "8 remote ok \"{\\\"CoinToContinue\\\": 20}\"\n"
             "9 event-end\n"
             "9 quiet\n"
             "12 screen Game+Pause\n"
             "119 keys {\"Coin\":[0,\"12\"],\"Gone\":null,\"Name\":[2,\"a b\"]}\n"
             "119 check ") +
         Fields("4").Format() + "\n200 end " + Fields("5").Format() + "\n";
}

// The text with line `n` (1-based) replaced.
std::string WithLine(const std::string& text, size_t n, const std::string& line) {
  size_t start = 0;
  // Each pass moves start just past one newline, so n = 3 takes two passes and stops at the third
  // line. The text must have at least n lines: a failed find gives npos, and adding 1 wraps start
  // back to 0.
  for (size_t i = 1; i < n; ++i) start = text.find('\n', start) + 1;
  const size_t end = text.find('\n', start);
  // The tail begins at the old line's own newline, so the replacement is passed without one and
  // the following lines keep their numbers. The replaced line must end in a newline, since substr
  // throws when given npos.
  return text.substr(0, start) + line + text.substr(end);
}

TEST(Replay, ReadsASoundFile) {
  std::string error;
  auto r = ReplayFile::Parse(Sound(), &error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->seed, 7u);
  EXPECT_EQ(r->version, "0.1.0");
  EXPECT_EQ(r->monkeyEvents, 300);
  EXPECT_EQ(r->endFrame, 200u);
  EXPECT_EQ(r->remoteCache, "{}");
  // The header's "remote null" means the run had no source of remote values, which is distinct
  // from the cache line's "{}", a string that is present.
  EXPECT_FALSE(r->remoteSource);
  using K = ReplayFile::Event::Kind;
  std::vector<K> kinds;
  for (const auto& e : r->events) kinds.push_back(e.kind);
  // The down, up, background and size lines all share the kind Input; what tells them apart is the
  // nested input.kind.
  EXPECT_EQ(kinds, (std::vector<K>{K::Overlap, K::Input, K::Input, K::Input, K::Input, K::MonkeyEvent, K::Remote,
                                   K::MonkeyEventEnd, K::Quiet, K::Screen, K::Keys, K::Check, K::End}));
  EXPECT_FALSE(r->events[0].overlap);
  auto on = ReplayFile::Parse(WithLine(Sound(), 10, "0 overlap 1"), &error);
  ASSERT_TRUE(on) << error;
  EXPECT_TRUE(on->events[0].overlap);
  // 16384 is the largest side accepted; the damage table below refuses 16385 and 0, which pins
  // both ends of the range.
  EXPECT_EQ(ReplayFile::Parse(WithLine(Sound(), 14, "5 size 16384 1920"), &error)->events[4].input.size.x, 16384);
  EXPECT_EQ(r->events[1].input.kind, eng::InputEvent::Kind::PointerDown);
  // The position is kept in canvas points as written, in double precision; it is not turned into
  // pixels while parsing.
  EXPECT_EQ(r->events[1].canvas, glm::dvec2(270, 480.5));
  EXPECT_EQ(r->events[4].input.size, glm::ivec2(1080, 1920));
  EXPECT_EQ(r->events[5].number, 1);
  EXPECT_TRUE(r->events[6].ok);
  EXPECT_EQ(r->events[6].text, "{\"CoinToContinue\": 20}");
  EXPECT_FALSE(ReplayFile::Parse(WithLine(Sound(), 16, "8 remote failed \"timed out\""), &error)->events[6].ok);
  EXPECT_EQ(r->events[9].text, "Game+Pause");
  using Keys = std::vector<std::pair<std::string, std::optional<std::string>>>;
  // Type and value are joined into one string, so [0,"12"] reads as "0:12" and a change of type
  // alone would count as a difference. A null entry becomes nullopt, which keeps a key that is
  // gone apart from one with an empty value.
  EXPECT_EQ(r->events[10].keys, (Keys{{"Coin", "0:12"}, {"Gone", std::nullopt}, {"Name", "2:a b"}}));
  EXPECT_EQ(r->events[11].digest.hash, Fields("4").hash);
}

TEST(Replay, RefusesDamageWithOneLineNamingTheLine) {
  const std::string sound = Sound();
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "line 1: the file ends inside the header"},
      {"PK\x03\x04 zip\n", "line 1: not a replay (the first line is not \"trinket-tray replay 2\")"},
      // An older build's file is named as such: record it again.
      {WithLine(sound, 1, "trinket-tray replay 1"),
       "line 1: a replay in the older format 1 (this build reads format 2): record it again"},
      {WithLine(sound, 1, "trinket-tray replay 3"), "line 1: not a replay (the first line is not \"trinket-tray replay 2\")"},
      {sound.substr(0, sound.size() - 20), "line 22: the line does not end (the file is cut short)"},
      {sound.substr(0, sound.find("200 end")), "line 22: the file ends without its end line (cut short?)"},
      {sound + "201 down 1 1\n", "line 23: text after the end line"},
      {WithLine(sound, 3, "seed -1"), "line 3: the seed is not a whole number"},
      {WithLine(sound, 3, "version 0.1.0"), "line 3: expected the header line \"seed\""},
      {WithLine(sound, 4, "start {\"window\":[540,96000]}"), "line 4: start: window size out of range"},
      {WithLine(sound, 4, "start {\"window\":[540,960],\"notch\":0,\"allPacks\":false,\"playLevel\":-1,\"popup\":\"\","
                          "\"clock\":639000000000000000,\"monkey\":-1}"),
       "line 4: start: monkey out of range"},
      {WithLine(sound, 5, "settings {\"no_such\":1}"), "line 5: settings: unknown setting \"no_such\""},
      {WithLine(sound, 5, "settings {\"ad_fill_rate\":\"x\"}"), "line 5: settings: setting \"ad_fill_rate\" has the wrong type"},
      {WithLine(sound, 5, "settings " + std::string(100, '[') + std::string(100, ']')),
       "line 5: settings: nested deeper than 64 levels"},
      {WithLine(sound, 8, "profile [[\"Coin\",0,\"lots\"]]"), "line 8: profile: a profile int is not a number"},
      {WithLine(sound, 8, "profile [[\"Coin\",7,\"1\"]]"), "line 8: profile: a profile entry has an unknown type"},
      {WithLine(sound, 11, "3 down 270 nan"), "line 11: bad \"down\" line"},
      {WithLine(sound, 11, "3 down 270 1e30"), "line 11: bad \"down\" line"},
      {WithLine(sound, 11, "3 down 270"), "line 11: bad \"down\" line"},
      {WithLine(sound, 11, "3 jump"), "line 11: unknown input \"jump\""},
      {WithLine(sound, 11, "x down 1 1"), "line 11: the frame \"x\" is not a whole number"},
      {WithLine(sound, 12, "2 up 270 480.5"), "line 12: frame 2 comes after frame 3"},
      {WithLine(sound, 14, "5 size 0 1920"), "line 14: bad \"size\" line"},
      {WithLine(sound, 14, "5 size 16385 1920"), "line 14: bad \"size\" line"},
      {WithLine(sound, 10, "0 overlap 2"), "line 10: bad \"overlap\" line"},
      {WithLine(sound, 10, "0 overlap"), "line 10: bad \"overlap\" line"},
      {WithLine(sound, 2, "version " + std::string(65, '9')), "line 2: bad version"},
      {WithLine(sound, 15, "6 event 0"), "line 15: bad \"event\" line"},
      {WithLine(sound, 15, "6 event"), "line 15: bad \"event\" line"},
      {WithLine(sound, 16, "8 remote ok null"), "line 16: remote: not a string"},
      {WithLine(sound, 16, "8 remote maybe \"x\""), "line 16: bad \"remote\" line"},
      {WithLine(sound, 16, "8 remote ok \"" + std::string(1100000, 'x') + "\""),
       "line 16: remote: not a string of at most 1 MB, nor null"},
      {WithLine(sound, 18, "9 quiet 3"), "line 18: bad \"quiet\" line"},
      {WithLine(sound, 19, "12 screen"), "line 19: bad \"screen\" line"},
      {WithLine(sound, 20, "119 keys [1]"), "line 20: keys: not an object"},
      {WithLine(sound, 20, "119 keys {\"Coin\":[5,\"1\"]}"), "line 20: keys: the entry of \"Coin\" is not [type, value] nor null"},
      {WithLine(sound, 20, "119 keys {\"Coin\":12}"), "line 20: keys: the entry of \"Coin\" is not [type, value] nor null"},
      // A hostile length: far past a day of play would be a run without end.
      {WithLine(sound, 22, "99999999999 end " + Fields("5").Format()), "line 22: frame 99999999999 is past the limit of 5184000"},
      // An edited check: its hash no longer covers its fields.
      {WithLine(sound, 21, "119 check " + Fields("4").HashText() + " screen=Game+Pause tray=3 coins=12"),
       "line 21: check: the hash does not match the fields (edited?)"},
      {WithLine(sound, 21, "119 check 12"), "line 21: check: the hash is not 16 hex digits"},
      {WithLine(sound, 13, std::string("4 back\0", 7)), "line 13: the line holds a control character"},
  };
  for (const auto& c : cases) {
    // A fresh string for each case, so a message left by the previous one cannot satisfy the
    // comparison.
    std::string error;
    EXPECT_FALSE(ReplayFile::Parse(c.text, &error)) << c.error;
    // The match is exact, so rewording a parser message means changing the table too.
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(Replay, ADifferenceNamesTheField) {
  // The object is the state now and the argument is the recorded one; swapping them would swap the
  // two values in the message.
  EXPECT_EQ(Fields("5").Difference(Fields("4")), "tray holds 5, recorded 4");
  EXPECT_EQ(Fields("4").Difference(Fields("4")), "");
  StateDigest screen = Fields("4");
  screen.fields[0].second = "Home";
  // The screen field was changed after Fields had sealed the digest, so the hash has to be made
  // again.
  screen.Seal();
  EXPECT_EQ(screen.Difference(Fields("4")), "screen is Home, recorded Game+Pause");
}

TEST(Replay, AProfileDifferenceNamesTheFirstKeys) {
  const ShownProfile recorded = {{"Coin", "0:46"}, {"Hint", "0:3"}, {"Name", "2:a"}};
  struct Case {
    // Values carry their type prefix here, but messages show them without it: "0:40" is said as
    // 40. An empty value is shown as "" so that it does not read like the (none) of a missing key.
    // In the last case five keys differ, A, B, Coin, Hint and Name, so three are named and 2 are
    // counted.
    ShownProfile now;
    std::string said;
  } cases[] = {
      {recorded, ""},
      {{{"Coin", "0:40"}, {"Hint", "0:3"}, {"Name", "2:a"}}, "profile key \"Coin\" is 40, recorded 46"},
      // A key the recording did not have, one it had, an empty value.
      {{{"Coin", "0:46"}, {"Extra", "0:1"}, {"Hint", "0:3"}}, "profile key \"Extra\" is 1, recorded (none); key \"Name\" is (none), recorded a"},
      {{{"Coin", "0:46"}, {"Hint", "0:3"}, {"Name", "2:"}}, "profile key \"Name\" is \"\", recorded a"},
      {{{"A", "0:1"}, {"Coin", "0:1"}, {"Hint", "0:1"}, {"Name", "2:a"}},
       "profile key \"A\" is 1, recorded (none); key \"Coin\" is 1, recorded 46; key \"Hint\" is 1, recorded 3"},
      // Short: the first three, then how many more.
      {{{"A", "0:1"}, {"B", "0:1"}, {"Coin", "0:1"}, {"Hint", "0:1"}, {"Name", "2:b"}},
       "profile key \"A\" is 1, recorded (none); key \"B\" is 1, recorded (none); key \"Coin\" is 1, recorded 46 (and 2 more)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProfileDifference(c.now, recorded), c.said);
  // Long values are compared, and shown, by their size and hash.
  const auto shown = ShowProfile({{"Save", eng::Prefs::Entry::Type::String, std::string(100, 'x')},
                                  {"SessionDuration", eng::Prefs::Entry::Type::Int, "5"}});
  // Two entries go in and SessionDuration is left out. This is an ASSERT because the at() below
  // throws if "Save" is missing.
  ASSERT_EQ(shown.size(), 1u) << "the play-time report is not game state";
  // Only the first 13 characters are compared, up to the comma after the size, so the hash that
  // follows is not pinned.
  EXPECT_EQ(shown.at("Save").substr(0, 13), "2:(100 bytes,");
}

// Pointer positions travel as canvas points and come back as the very pixels the game saw.
TEST(Replay, CanvasPointsTurnBackIntoTheSamePixels) {
  // The fixed seed gives the same sequence on every run with the same standard library, so a
  // failure can be repeated.
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> side(64, 16384);
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  for (int i = 0; i < 20000; ++i) {
    // Both conversions depend on this static screen size, so it is set before them and stays the
    // same for the round trip.
    eng::Input::SetScreenSize({side(rng), side(rng)});
    // The ranges take turns between tiny fractions of a pixel, ordinary positions and the largest
    // side. Every seventh value is negative, and since 7 and 3 share no factor, each range gets
    // negatives: i = 0, 7 and 14 cover all three.
    const float range = i % 3 == 0 ? 1e-6f : i % 3 == 1 ? 2000.f : 16384.f;
    const float pixels = unit(rng) * range * (i % 7 == 0 ? -1.f : 1.f);
    const double points = ToCanvasPoints(pixels);
    char text[40];
    // Seventeen significant digits are enough for any finite double to survive being printed and
    // read back; the longest such text is 24 characters, well within the buffer.
    std::snprintf(text, sizeof text, "%.17g", points);
    // Equality is exact on purpose, as a tolerance would hide a pixel that comes back slightly
    // moved. ASSERT stops at the first failure instead of reporting up to 20000.
    ASSERT_EQ(FromCanvasPoints(std::strtod(text, nullptr)), pixels) << pixels << " at " << eng::Input::ScreenSize().x;
  }
  eng::Input::SetScreenSize({540, 960});
  EXPECT_EQ(ToCanvasPoints(270.f), 540.0);  // a 540x960 screen is half the reference canvas
}

}  // namespace
}  // namespace tt
