// The editor's own small XML reader. It is deliberately forgiving rather than conforming: it knows
// elements, double-quoted attributes, text, an optional "prefix:" on names, a fixed table of named
// entities and numeric character references, and nothing else. Everything is held by value;
// copies are deep.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace xml {

class Attribute {
public:
    std::string name;
    std::string prefix;  // part before ":" of a prefixed name
    std::string value;   // raw: entities are decoded only when read through decode()

    Attribute() = default;
    Attribute(const std::string& name, const std::string& value, const std::string& prefix = "");
    static Attribute make(const std::string& name, const std::string& value, const std::string& prefix = "");

    std::string getName() const { return name; }
    std::string getPrefix() const { return prefix; }
    // The given text with the global entity table applied.
    static std::string decode(const std::string& text);
};

std::ostream& operator<<(std::ostream& out, const Attribute& attribute);

class Node;

class NodeList {
public:
    std::size_t size() const { return nodes.size(); }
    Node& at(std::size_t i);  // no range check
    const Node& at(std::size_t i) const;
    Node get(std::size_t i) const;  // deep copy, no range check
    void add(const Node& node);
    void add(Node&& node);

    std::vector<Node> nodes;
};

class Node {
public:
    std::string name;  // "#text" for a text node; empty for a node made from a stray closing tag
    std::string prefix;
    std::string text;
    NodeList children;
    std::vector<Attribute> attributes;

    NodeList getChildren(const std::string& name, const std::string& prefix) const;
    bool hasAttribute(const std::string& name, const std::string& prefix) const;
    Attribute getAttribute(const std::string& name, const std::string& prefix) const;
    // Decoded value of the first attribute with that name and prefix, "" when there is none.
    std::string getAttributeValue(const std::string& name, const std::string& prefix) const;
    bool hasAttributes() const { return !attributes.empty(); }
    std::vector<Attribute> getAttributes() const { return attributes; }
    NodeList getAllChildren() const { return children; }
    Node& firstChild();  // appends an empty node first when there is no child
    Node& lastChild();
    void addChild(const Node& node) { children.add(node); }
    void addAttribute(const Attribute& attribute) { attributes.push_back(attribute); }
    static Node make(const std::string& name, const std::string& prefix);
    static Node makeText(const std::string& text);
    std::string getName() const { return name; }
    std::string getPrefix() const { return prefix; }
    void dump(std::ostream& out, int depth) const;
};

class Document {
public:
    std::string path;
    std::vector<Attribute> declaration;
    NodeList nodes;
    bool loaded = true;

    // Fills the document from a file; a file whose path holds ".odx" is unscrambled first.
    // A file that cannot be opened leaves the document as it was; a text that is no usable
    // document clears `loaded`.
    void load(const std::string& path);
    // Fills the document from text already in memory (what load does after reading the file).
    void parse(std::string text);
    Node& getRoot();  // appends an empty node first when there is none
    NodeList getNodes(const std::string& name, const std::string& prefix) const;
    void dump(std::ostream& out) const;
};

// Named entities and their replacements, applied in table order.
class CharReplace {
public:
    CharReplace();
    virtual ~CharReplace() = default;
    virtual void init();
    std::string decode(std::string text) const;

    std::vector<std::pair<std::string, std::string>> entries;
};

// The one table used for every decoded attribute value.
extern const CharReplace charReplace;

// The 13-byte key of scrambled files: each byte i is stored as (byte + key[i mod 13]) mod 256.
extern const std::uint8_t scrambleKey[13];

// Drops line feeds and surplus blanks; mode 1 also drops blanks after "<", before ">" and after "</".
void normalizeWhitespace(std::string& text, std::uint8_t mode);
// Fills an attribute from text of the form name="value".
void parseAttribute(Attribute& attribute, const std::string& text);
// Parses one element from the start of text, consuming it. True when the text began with the
// expected closing tag instead, which is then consumed.
bool parseElement(Node& node, std::string& text, const std::string& closingTag);
std::string indentation(int depth);

// The whole file as bytes, read through RegularFile (a link is followed); false when it cannot be
// opened or read, is no plain file (a folder, a FIFO, a device such as /dev/zero) or is larger
// than the largest file the programs read (RegularFile::MaxBytes, 64 MiB). `why`, when given, then
// says what is wrong in a few words.
bool readFileBytes(const std::string& path, std::string& bytes, std::string* why = nullptr);

}  // namespace xml
