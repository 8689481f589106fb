#include "app/Replay.h"

#include <gtest/gtest.h>

#include <string>

namespace tt {
namespace {

StateDigest Fields(const std::string& tray) {
  StateDigest d;
  d.fields = {{"screen", "Game+Pause"}, {"tray", tray}, {"coins", "12"}};
  d.Seal();
  return d;
}

// A small sound replay: the header, a tap, a check and the end.
std::string Sound() {
  return std::string(
             "trinket-tray replay 1\n"
             "version 0.1.0\n"
             "seed 7\n"
             "start {\"window\":[540,960],\"notch\":0,\"allPacks\":false,\"playLevel\":-1,\"popup\":\"\","
             "\"clock\":639000000000000000}\n"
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
             "119 check ") +
         Fields("4").Format() + "\n200 end " + Fields("5").Format() + "\n";
}

// The text with line `n` (1-based) replaced.
std::string WithLine(const std::string& text, size_t n, const std::string& line) {
  size_t start = 0;
  for (size_t i = 1; i < n; ++i) start = text.find('\n', start) + 1;
  const size_t end = text.find('\n', start);
  return text.substr(0, start) + line + text.substr(end);
}

TEST(Replay, ReadsASoundFile) {
  std::string error;
  auto r = ReplayFile::Parse(Sound(), &error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->seed, 7u);
  EXPECT_EQ(r->version, "0.1.0");
  EXPECT_EQ(r->endFrame, 200u);
  EXPECT_EQ(r->remoteCache, "{}");
  EXPECT_FALSE(r->remoteSource);
  ASSERT_EQ(r->events.size(), 7u);
  EXPECT_FALSE(r->events[0].overlap);
  auto on = ReplayFile::Parse(WithLine(Sound(), 10, "0 overlap 1"), &error);
  ASSERT_TRUE(on) << error;
  EXPECT_TRUE(on->events[0].overlap);
  EXPECT_EQ(ReplayFile::Parse(WithLine(Sound(), 14, "5 size 16384 1920"), &error)->events[4].input.size.x, 16384);
  EXPECT_EQ(r->events[1].input.kind, eng::InputEvent::Kind::PointerDown);
  EXPECT_EQ(r->events[1].input.at, glm::vec2(270, 480.5f));
  EXPECT_EQ(r->events[4].input.size, glm::ivec2(1080, 1920));
  EXPECT_EQ(r->events[5].digest.hash, Fields("4").hash);
}

TEST(Replay, RefusesDamageWithOneLineNamingTheLine) {
  const std::string sound = Sound();
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "line 1: the file ends inside the header"},
      {"PK\x03\x04 zip\n", "line 1: not a replay (the first line is not \"trinket-tray replay 1\")"},
      {sound.substr(0, sound.size() - 20), "line 16: the line does not end (the file is cut short)"},
      {sound.substr(0, sound.find("200 end")), "line 16: the file ends without its end line (cut short?)"},
      {sound + "201 down 1 1\n", "line 17: text after the end line"},
      {WithLine(sound, 3, "seed -1"), "line 3: the seed is not a whole number"},
      {WithLine(sound, 3, "version 0.1.0"), "line 3: expected the header line \"seed\""},
      {WithLine(sound, 4, "start {\"window\":[540,96000]}"), "line 4: start: window size out of range"},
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
      // A hostile length: far past a day of play would be a run without end.
      {WithLine(sound, 16, "99999999999 end " + Fields("5").Format()), "line 16: frame 99999999999 is past the limit of 5184000"},
      // An edited check: its hash no longer covers its fields.
      {WithLine(sound, 15, "119 check " + Fields("4").HashText() + " screen=Game+Pause tray=3 coins=12"),
       "line 15: check: the hash does not match the fields (edited?)"},
      {WithLine(sound, 15, "119 check 12"), "line 15: check: the hash is not 16 hex digits"},
      {WithLine(sound, 13, std::string("4 back\0", 7)), "line 13: the line holds a control character"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ReplayFile::Parse(c.text, &error)) << c.error;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(Replay, ADifferenceNamesTheField) {
  EXPECT_EQ(Fields("5").Difference(Fields("4")), "tray holds 5, recorded 4");
  EXPECT_EQ(Fields("4").Difference(Fields("4")), "");
  StateDigest screen = Fields("4");
  screen.fields[0].second = "Home";
  screen.Seal();
  EXPECT_EQ(screen.Difference(Fields("4")), "screen is Home, recorded Game+Pause");
}

}  // namespace
}  // namespace tt
