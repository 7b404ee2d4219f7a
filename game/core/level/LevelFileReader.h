#pragma once
// Reading a level file's block list without Ogre: the level turns each record into a tile,
// creature, pickup, sign or trigger. Header keys are read separately through ConfigReader.

#include <istream>
#include <string>
#include <vector>

// One block line as the game reads it. Values that could not be read keep these defaults.
struct BlockLine
{
  int kind = -1;       // 0 tile, 1 creature, 2 pickup, 3 sign, 4 trigger; -1 when unreadable
  int column = 0;
  int row = 0;
  int objectClass = 0; // picks the class within the family
  int first = 0;       // creature: direction; sign: text id; trigger: target
  int second = 0;      // creature and sign: value E
  std::string word;    // trigger: music name
};

class LevelFileReader
{
public:
  // Parses one block line: kind, column, row, class and then the values the kind takes.
  static BlockLine parseBlockLine(const std::string& line);

  // Skips the header up to the word "blocks:" and returns every non-empty line after it, parsed.
  // The text after "blocks:" on its own line is the first block line. The lines that belong to
  // a "levelDescription: N" entry are skipped whole, so description words never start the list.
  // foundBlocks tells whether the word was found at all.
  static std::vector<BlockLine> readBlocks(std::istream& in, bool* foundBlocks = nullptr);

  // The map-list rule shared by the menu and campaign progression: the first word of every
  // line that has one.
  static std::vector<std::string> readMapList(std::istream& in);

  // A file name taken from a level (music) must stay inside its data folder: no absolute path,
  // no parent-folder step, not empty.
  static bool isSafeRelativeName(const std::string& name);
};
