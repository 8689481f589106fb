/*
 * Holds the icon names and code points in one compile-time array, handed out whole as a span or
 * searched by name. Position matters as much as content: SpriteAtlas::Default() adds the entries
 * in this order, and GlyphWarmer indexes them after its ASCII characters.
 */
#include "engine/ui/Icons.h"

#include <array>

namespace eng {
namespace {
// Append new entries at the end: one inserted before "coin" would move it from index 1 to 2 and
// shift all later sprite numbers. Names must be unique, because SpriteAtlas::Add overwrites a
// repeated name instead of adding an entry, and Default() would then put the code point on the
// entry added last.
constexpr std::array kTable{
    IconEntry{"star", 0xf005},        IconEntry{"coin", 0xf1c0},         IconEntry{"clock", 0xf017},
    IconEntry{"lightbulb", 0xf0eb},   IconEntry{"snowflake", 0xf2dc},    IconEntry{"magnet", 0xf076},
    IconEntry{"hourglass", 0xf254},   IconEntry{"pause", 0xf04c},        IconEntry{"play", 0xf04b},
    IconEntry{"cog", 0xf013},         IconEntry{"gift", 0xf06b},         IconEntry{"heart", 0xf004},
    IconEntry{"lock", 0xf023},        IconEntry{"unlock", 0xf09c},       IconEntry{"check", 0xf00c},
    IconEntry{"close", 0xf00d},       IconEntry{"home", 0xf015},         IconEntry{"trophy", 0xf091},
    IconEntry{"cart", 0xf07a},        IconEntry{"volume-up", 0xf028},    IconEntry{"volume-off", 0xf026},
    IconEntry{"music", 0xf001},       IconEntry{"bolt", 0xf0e7},         IconEntry{"refresh", 0xf021},
    IconEntry{"arrow-left", 0xf060},  IconEntry{"arrow-right", 0xf061},  IconEntry{"chevron-left", 0xf053},
    IconEntry{"chevron-right", 0xf054}, IconEntry{"video", 0xf03d},      IconEntry{"film", 0xf008},
    IconEntry{"plus", 0xf067},        IconEntry{"minus", 0xf068},        IconEntry{"info", 0xf129},
    IconEntry{"question", 0xf128},    IconEntry{"envelope", 0xf0e0},     IconEntry{"thumbs-up", 0xf164},
    IconEntry{"hand-pointer", 0xf25a}, IconEntry{"smile", 0xf118},       IconEntry{"frown", 0xf119},
    IconEntry{"mobile", 0xf10b},      IconEntry{"bell", 0xf0f3},         IconEntry{"shield", 0xf132},
    IconEntry{"diamond", 0xf219},     IconEntry{"flag", 0xf024},         IconEntry{"calendar", 0xf073},
    IconEntry{"user", 0xf007},        IconEntry{"globe", 0xf0ac},        IconEntry{"share", 0xf064},
    IconEntry{"tv", 0xf26c},          IconEntry{"star-o", 0xf006},       IconEntry{"star-half", 0xf089},
    IconEntry{"fire", 0xf06d},        IconEntry{"rocket", 0xf135},       IconEntry{"magic", 0xf0d0},
    IconEntry{"puzzle", 0xf12e},      IconEntry{"bars", 0xf0c9},         IconEntry{"circle", 0xf111},
    IconEntry{"square", 0xf0c8},      IconEntry{"bullseye", 0xf140},     IconEntry{"eye", 0xf06e},
};
}  // namespace

std::span<const IconEntry> Icons::Table() { return kTable; }

char32_t Icons::CodePoint(std::string_view name) {
  // The match is exact and case-sensitive. No entry has code point 0, which leaves it free to mean
  // "not found".
  for (const IconEntry& e : kTable)
    if (e.name == name) return e.codepoint;
  return 0;
}

}  // namespace eng
