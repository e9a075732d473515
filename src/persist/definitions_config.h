// The character tables and choice labels as a game configures them (game.json's
// "definitions"); Definitions answers look-ups over them.
#pragma once

#include <string>
#include <vector>

struct DefinitionsConfig {
  std::vector<std::string> characterSpriteList;      // picture name of each character
  std::vector<std::string> characterNameNumberList;  // name of each character, same indexing
  std::vector<std::string> characterVoiceName;       // pattern matching each character's voices
  std::vector<int> characterFlagNumberList;          // global flag marking the character as seen
  std::vector<std::string> choiceNames;              // log label of choice number i
};
