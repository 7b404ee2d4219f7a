#include "game/core/level/LevelFileReader.h"

#include "game/core/TextLines.h"

#include <cctype>
#include <climits>
#include <sstream>

namespace
{
using TextLines::isBlank;

// Reads whole numbers the way a text stream does: blanks skipped, optional sign, digits, and
// the number ends at the first other character. Once one read fails every later read fails,
// so a value such as 3.5 yields 3 and leaves the rest of the line unread.
class NumberCursor
{
public:
  explicit NumberCursor(const std::string& text) : text_(text) {}

  bool readInt(int& out)
  {
    if (failed_)
      return false;
    skipBlanks();
    size_t p = pos_;
    bool negative = false;
    if (p < text_.size() && (text_[p] == '+' || text_[p] == '-'))
      negative = text_[p++] == '-';
    size_t digits = p;
    long long value = 0;
    bool overflow = false;
    while (p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p])))
    {
      if (!overflow)
      {
        value = value * 10 + (text_[p] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
          overflow = true;
      }
      ++p;
    }
    if (p == digits)
      return fail();
    if (negative)
      value = -value;
    if (overflow || value > INT_MAX || value < INT_MIN)
    {
      // Like a stream: the number is consumed and the line's reading stops there.
      pos_ = p;
      return fail();
    }
    pos_ = p;
    out = static_cast<int>(value);
    return true;
  }

  // One word ended by a blank, a tab or a NUL byte (the editor ends its text values with NUL).
  bool readWord(std::string& out)
  {
    if (failed_)
      return false;
    skipBlanks();
    size_t start = pos_;
    while (pos_ < text_.size() && !isBlank(text_[pos_]) && text_[pos_] != '\0')
      ++pos_;
    if (pos_ == start)
      return fail();
    out = text_.substr(start, pos_ - start);
    return true;
  }

private:
  void skipBlanks()
  {
    while (pos_ < text_.size() && isBlank(text_[pos_]))
      ++pos_;
  }
  bool fail()
  {
    failed_ = true;
    return false;
  }

  const std::string& text_;
  size_t pos_ = 0;
  bool failed_ = false;
};

// First blank-separated word of a line ("" when it has none) and the position just after it.
std::string firstWord(const std::string& line, size_t* end = nullptr)
{
  std::string::size_type b = 0, e = 0;
  if (!TextLines::firstWord(line, b, e))
    b = e = line.size();
  if (end)
    *end = e;
  return line.substr(b, e - b);
}
} // namespace

BlockLine LevelFileReader::parseBlockLine(const std::string& line)
{
  BlockLine b;
  NumberCursor c(line);
  if (!c.readInt(b.kind) || !c.readInt(b.column) || !c.readInt(b.row) || !c.readInt(b.objectClass))
    return b;
  switch (b.kind)
  {
  case 1: // creature: direction, value E
  case 3: // sign: text id, value E
    if (c.readInt(b.first))
      c.readInt(b.second);
    break;
  case 4: // trigger: target, music name
    if (c.readInt(b.first))
      c.readWord(b.word);
    break;
  default:
    break;
  }
  return b;
}

std::vector<BlockLine> LevelFileReader::readBlocks(std::istream& in, bool* foundBlocks)
{
  std::vector<BlockLine> blocks;
  std::string line;
  bool found = false;
  std::string firstBlockLine;
  while (!found && TextLines::next(in, line))
  {
    size_t end = 0;
    std::string word = firstWord(line, &end);
    if (word == "levelDescription:")
    {
      // The description's own lines are free text: skip exactly the N + 1 lines it fills.
      std::istringstream rest(line.substr(end));
      int n = 0;
      rest >> n;
      for (long long i = 0; i < static_cast<long long>(n) + 1 && TextLines::next(in, line); ++i)
      {
      }
      continue;
    }
    // "blocks:" may stand anywhere in the header; whatever follows it on its line is a block line.
    size_t pos = 0;
    while (pos < line.size())
    {
      while (pos < line.size() && isBlank(line[pos]))
        ++pos;
      size_t e = pos;
      while (e < line.size() && !isBlank(line[e]))
        ++e;
      if (line.compare(pos, e - pos, "blocks:") == 0 && e - pos == 7)
      {
        found = true;
        firstBlockLine = line.substr(e);
        break;
      }
      pos = e;
    }
  }
  if (foundBlocks)
    *foundBlocks = found;
  if (!found)
    return blocks;
  if (!firstBlockLine.empty())
    blocks.push_back(parseBlockLine(firstBlockLine));
  while (TextLines::next(in, line))
    if (!line.empty())
      blocks.push_back(parseBlockLine(line));
  return blocks;
}

std::vector<std::string> LevelFileReader::readMapList(std::istream& in)
{
  std::vector<std::string> entries;
  std::string line;
  while (TextLines::next(in, line))
  {
    std::string word = firstWord(line);
    if (!word.empty())
      entries.push_back(word);
  }
  return entries;
}

bool LevelFileReader::isSafeRelativeName(const std::string& name)
{
  if (name.empty() || name[0] == '/' || name[0] == '\\')
    return false;
  if (name.size() > 1 && name[1] == ':') // a drive letter, as written on Windows
    return false;
  return name.find("..") == std::string::npos;
}
