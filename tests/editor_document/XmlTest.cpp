// The XML reader's quirks, which attrs.xml relies on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/framework/xml/Xml.h"

namespace {

// Parses into a fresh Document and returns it by value, so each case starts from an empty reader;
// callers check loaded to learn whether the text was usable.
xml::Document parsed(const std::string& text) {
    xml::Document doc;
    doc.parse(text);
    return doc;
}

// Takes the text by value because normalizeWhitespace edits in place; the cases only pass modes 0
// and 1.
std::string normalized(std::string text, int mode) {
    xml::normalizeWhitespace(text, static_cast<std::uint8_t>(mode));
    return text;
}

std::string tempPath(const std::string& name) {
    return testing::TempDir() + name;
}

// Binary mode keeps CR LF pairs and scrambled bytes exactly as given, with no newline translation
// on the way to disk.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Adds to each byte the scrambleKey entry at its index modulo 13, wrapping through uint8
// arithmetic; the loads below read .odx files and files inside a .odx.d folder back to the plain
// text.
std::string scrambled(const std::string& text) {
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(static_cast<std::uint8_t>(out[i]) + xml::scrambleKey[i % 13]);
    return out;
}

}  // namespace

TEST(XmlReader, SelfClosingRootWithDeclaration) {
    xml::Document doc = parsed("<?xml version=\"1.0\"?><a x=\"1\"/>");
    EXPECT_TRUE(doc.loaded);
    ASSERT_EQ(doc.nodes.size(), 1u);
    const xml::Node& a = doc.getRoot();
    EXPECT_EQ(a.name, "a");
    EXPECT_EQ(a.getAttributeValue("x", ""), "1");
    EXPECT_EQ(a.children.size(), 0u);
    ASSERT_EQ(doc.declaration.size(), 1u);
    EXPECT_EQ(doc.declaration[0].name, "version");
    EXPECT_EQ(doc.declaration[0].value, "1.0");
}

// The cases are no declaration, a declaration alone, an unclosed declaration and empty text; each
// leaves loaded false and no nodes. A default Document holds one node, whose name getRoot returns
// as empty.
TEST(XmlReader, UnusableTextsClearLoaded) {
    for (const char* text : {"<a x=\"1\"/>", "<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" <a/>", ""}) {
        xml::Document doc = parsed(text);
        EXPECT_FALSE(doc.loaded) << text;
        EXPECT_EQ(doc.nodes.size(), 0u) << text;
    }
    xml::Document empty;
    EXPECT_EQ(empty.getRoot().name, "");
    EXPECT_EQ(empty.nodes.size(), 1u);
}

TEST(XmlReader, MixedContent) {
    const xml::Node root = parsed("<?xml?><a>hi <b/> there</a>").getRoot();
    ASSERT_EQ(root.children.size(), 3u);
    EXPECT_EQ(root.children.at(0).name, "#text");
    EXPECT_EQ(root.children.at(0).text, "hi ");
    EXPECT_EQ(root.children.at(1).name, "b");
    EXPECT_EQ(root.children.at(2).text, " there");
}

// The closing tag is matched by its local name, so </e> closes <p:e>. hasAttribute matches the
// prefix as well as the name.
TEST(XmlReader, Prefixes) {
    const xml::Node closed = parsed("<?xml?><p:e q:k=\"v\"><c/></e>").getRoot();
    EXPECT_EQ(closed.prefix, "p");
    EXPECT_EQ(closed.name, "e");
    ASSERT_EQ(closed.attributes.size(), 1u);
    EXPECT_EQ(closed.attributes[0].prefix, "q");
    EXPECT_EQ(closed.attributes[0].name, "k");
    EXPECT_FALSE(closed.hasAttribute("k", ""));
    EXPECT_TRUE(closed.hasAttribute("k", "q"));
    EXPECT_EQ(closed.children.size(), 1u);

    // Repeating the prefix in the closing tag does not close the element.
    const xml::Node open = parsed("<?xml?><p:e><c/></p:e>").getRoot();
    // Here the children are c, then a nameless node made from the unmatched </p:e>.
    ASSERT_EQ(open.children.size(), 2u);
    EXPECT_EQ(open.children.at(1).name, "");
}

// A slash inside a quoted value does not self-close the tag; in the third case the root closes
// itself, so b is a sibling and not a child.
TEST(XmlReader, SelfClosingAndQuotes) {
    struct Case {
        const char* text;
        std::size_t children;
        const char* value;
    };
    for (const Case& c :
         {Case{"<?xml?><a v=\"x/y\"><b/></a>", 1, "x/y"}, Case{"<?xml?><a v=\"x/\"><b/></a>", 1, "x/"},
          Case{"<?xml?><a v=\"xy\"/><b/>", 0, "xy"}}) {
        const xml::Node a = parsed(c.text).getRoot();
        EXPECT_EQ(a.children.size(), c.children) << c.text;
        EXPECT_EQ(a.getAttributeValue("v", ""), c.value) << c.text;
    }
}

// The comment becomes a node named "!--", and the b after it is not counted among the root's
// children.
TEST(XmlReader, CommentSwallowsTheRest) {
    const xml::Node root = parsed("<?xml?><a><!-- note --><b/></a>").getRoot();
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children.at(0).name, "!--");
}

TEST(XmlReader, StrayCloseBeforeRootIsText) {
    const xml::Node root = parsed("<?xml?> > <editor><block/></editor>").getRoot();
    EXPECT_EQ(root.name, "editor");
    EXPECT_EQ(root.getChildren("block", "").size(), 1u);
}

// 200000 unclosed opening tags nest only 1000 deep; the loop counts the steps down the first-child
// chain.
TEST(XmlReader, EndlessNestingIsCutShort) {
    std::string text = "<?xml?>";
    for (int i = 0; i < 200000; ++i)
        text += "<a>";
    const xml::Document doc = parsed(text);
    ASSERT_EQ(doc.nodes.size(), 1u);
    int depth = 0;
    for (const xml::Node* n = &doc.nodes.at(0); n->children.size() > 0; n = &n->children.at(0))
        ++depth;
    EXPECT_EQ(depth, 1000);
}

// Values are normalised before they are stored: the double space collapses to one, and the newline
// is dropped with no space in its place.
TEST(XmlReader, WhitespaceInValuesIsNormalisedFirst) {
    const xml::Node a = parsed("<?xml?><a v=\"one  two\nthree\"/>").getRoot();
    EXPECT_EQ(a.getAttributeValue("v", ""), "one twothree");
}

TEST(XmlReader, NormalizeWhitespace) {
    struct Case {
        const char* in;
        int mode;
        const char* out;
    };
    // Mode 0 collapses runs of spaces, trimming " a  b " to "a b", yet turns "   a" into " a" and
    // leaves tabs alone. Mode 1 removes the spaces and newlines inside angle brackets.
    for (const Case& c : {Case{" a  b ", 0, "a b"}, Case{"<  a   >", 1, "<a>"}, Case{"</   a>", 1, "</a>"},
                          Case{"   a", 0, " a"}, Case{"<a\nb>", 1, "<ab>"}, Case{"a \t b", 0, "a \t b"},
                          Case{"", 1, ""}, Case{"< b >< c >", 1, "<b><c>"}}) {
        EXPECT_EQ(normalized(c.in, c.mode), c.out) << '"' << c.in << '"';
    }
}

TEST(XmlReader, EntityDecoding) {
    struct Case {
        const char* in;
        std::string out;
    };
    // Numeric references become one byte, so &#321; gives "A" (321 - 256 = 65). &#xz; and &#; give
    // a NUL byte. &#1234567; stays as text, together with the &#65; after it. &amp;lt; decodes all
    // the way to "<", but &amp;quot; stops at "&quot;".
    for (const Case& c :
         {Case{"&lt;&gt;", "<>"}, Case{"&amp;amp;", "&"}, Case{"&amp;lt;", "<"}, Case{"&amp;quot;", "&quot;"},
          Case{"&#65;&#x42;&#169;", "AB\xA9"}, Case{"&#xz;", std::string(1, '\0')},
          Case{"&#1234567;&#65;", "&#1234567;&#65;"}, Case{"a&nbsp;b&copy;&trade;&reg;", "a b\xA9\x99\xAE"},
          Case{"&#321;", "A"}, Case{"plain", "plain"}}) {
        EXPECT_EQ(xml::Attribute::decode(c.in), c.out) << c.in;
    }
    EXPECT_EQ(xml::Attribute::decode("&#;"), std::string(1, '\0'));
}

TEST(XmlReader, AttributeText) {
    struct Case {
        const char* in;
        const char* name;
        const char* prefix;
        const char* value;
    };
    // A leading space is skipped and the prefix is split at the colon. The value runs to the last
    // quote, keeping the inner quote, and an unquoted value leaves all three fields empty.
    for (const Case& c :
         {Case{" a=\"1\"", "a", "", "1"}, Case{"p:a=\"x\"", "a", "p", "x"},
          Case{"a=\"q\"q\"", "a", "", "q\"q"}, Case{"a=1", "", "", ""}, Case{"", "", "", ""}}) {
        xml::Attribute attribute;
        xml::parseAttribute(attribute, c.in);
        EXPECT_EQ(attribute.name, c.name) << c.in;
        EXPECT_EQ(attribute.prefix, c.prefix) << c.in;
        EXPECT_EQ(attribute.value, c.value) << c.in;
    }
}

TEST(XmlReader, FilesPlainCrLfAndScrambled) {
    const std::string text = "<?xml version=\"1.0\"?>\r\n<editor>\r\n  <block name=\"t\"/>\r\n</editor>\r\n";
    struct Case {
        std::string file;
        std::string bytes;
    };
    const std::string odxFolder = tempPath("x.odx.d");
    std::filesystem::create_directories(odxFolder);
    for (const Case& c : {Case{tempPath("plain.xml"), text}, Case{tempPath("level.odx"), scrambled(text)},
                          Case{odxFolder + "/inner.xml", scrambled(text)}}) {
        writeBytes(c.file, c.bytes);
        xml::Document doc;
        doc.load(c.file);
        EXPECT_TRUE(doc.loaded) << c.file;
        EXPECT_EQ(doc.path, c.file);
        EXPECT_EQ(doc.getRoot().name, "editor") << c.file;
        EXPECT_EQ(doc.getRoot().getChildren("block", "").size(), 1u) << c.file;
    }
    // Scrambled bytes that happen to form CR LF are data, not a line end.
    const std::string head = "<?xml?><a v=\"";
    std::string value;
    // Subtracting the key at the positions scrambled will add it to makes those two bytes come out
    // as CR and LF, as the assert below confirms.
    for (std::size_t i = head.size(); i < head.size() + 2; ++i)
        value += static_cast<char>(static_cast<std::uint8_t>(i == head.size() ? '\r' : '\n') -
                                   xml::scrambleKey[i % 13]);
    const std::string bytes = scrambled(head + value + "\"/>");
    ASSERT_EQ(bytes.substr(head.size(), 2), "\r\n");
    writeBytes(tempPath("cr.odx"), bytes);
    xml::Document doc;
    doc.load(tempPath("cr.odx"));
    EXPECT_EQ(doc.getRoot().getAttributeValue("v", ""), value);

    // A missing file leaves loaded true with no nodes, unlike parsing empty text.
    xml::Document missing;
    missing.load(tempPath("does-not-exist.xml"));
    EXPECT_TRUE(missing.loaded);
    EXPECT_EQ(missing.nodes.size(), 0u);
}

TEST(XmlReader, DumpWritesElementsAndText) {
    xml::Document doc = parsed("<?xml version=\"1\"?><p:a k=\"v\">t<b/></a>");
    std::ostringstream out;
    doc.dump(out);
    // The declaration comes first, children are indented two spaces, text is shown as "#text:"
    // lines and empty elements as "<b />", and the closing tag is written without its prefix.
    EXPECT_EQ(out.str(), "<?xml version=\"1\"?>\n<p:a k=\"v\">\n  #text:t\n  <b />\n</a>\n");
}
