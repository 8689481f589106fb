#pragma once
// The level-flow events carried by the event bus: the complete set, and the message keys.
namespace tt::GameEvents {

inline constexpr const char* OnPlayNewGame = "OnPlayNewGame";
inline constexpr const char* OnExitGame = "OnExitGame";
inline constexpr const char* OnContinue = "OnContinue";
inline constexpr const char* OnEndGame = "OnEndGame";
inline constexpr const char* OnMatch = "OnMatch";

// Message keys.
inline constexpr const char* Complete = "complete";            // bool, OnEndGame
inline constexpr const char* MatchPosition = "matchPosition";  // vec3, OnMatch

}  // namespace tt::GameEvents
