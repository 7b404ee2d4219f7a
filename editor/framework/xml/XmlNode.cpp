// Nodes, node lists and the element parser of the XML reader.
#include "editor/framework/xml/Xml.h"

#include <ostream>
#include <utility>

namespace xml {

// ---- NodeList ----

Node& NodeList::at(std::size_t i) {
    return nodes[i];
}
const Node& NodeList::at(std::size_t i) const {
    return nodes[i];
}
Node NodeList::get(std::size_t i) const {
    return nodes[i];
}
void NodeList::add(const Node& node) {
    nodes.push_back(node);
}
void NodeList::add(Node&& node) {
    nodes.push_back(std::move(node));
}

// ---- Node ----

NodeList Node::getChildren(const std::string& n, const std::string& p) const {
    NodeList found;
    for (const Node& child : children.nodes)
        if (child.name == n && child.prefix == p)
            found.add(child);
    return found;
}

bool Node::hasAttribute(const std::string& n, const std::string& p) const {
    for (const Attribute& a : attributes)
        if (a.name == n && a.prefix == p)
            return true;
    return false;
}

Attribute Node::getAttribute(const std::string& n, const std::string& p) const {
    for (const Attribute& a : attributes)
        if (a.name == n && a.prefix == p)
            return a;
    return Attribute();
}

std::string Node::getAttributeValue(const std::string& n, const std::string& p) const {
    for (const Attribute& a : attributes)
        if (a.name == n && a.prefix == p)
            return Attribute::decode(a.value);
    return "";
}

Node& Node::firstChild() {
    if (children.nodes.empty())
        children.add(Node());
    return children.nodes.front();
}

Node& Node::lastChild() {
    if (children.nodes.empty())
        children.add(Node());
    return children.nodes.back();
}

Node Node::make(const std::string& n, const std::string& p) {
    Node node;
    node.name = n;
    node.prefix = p;
    return node;
}

Node Node::makeText(const std::string& t) {
    Node node;
    node.name = "#text";
    node.text = t;
    return node;
}

void Node::dump(std::ostream& out, int depth) const {
    if (name == "#text") {
        out << indentation(depth) << "#text:" << text << '\n';
        return;
    }
    out << indentation(depth) << '<';
    if (!prefix.empty())
        out << prefix << ':';
    out << name;
    for (const Attribute& a : attributes)
        out << ' ' << a;
    if (children.nodes.empty()) {
        out << " />\n";
        return;
    }
    out << ">\n";
    for (const Node& child : children.nodes)
        child.dump(out, depth + 1);
    out << indentation(depth) << "</" << name << ">\n";
}

// ---- element parser ----

namespace {

// The text before a tag: kept as a text child when it holds more than white space, else
// remembered as the element's text.
void takeTextBefore(Node& node, const std::string& before) {
    node.text = before;
    std::string probe = before;
    normalizeWhitespace(probe, 1);
    if (!probe.empty()) {
        node.children.add(Node::makeText(before));
        node.text.clear();
    }
}

}  // namespace

namespace {

// Nesting deeper than any real file: the rest of the text is left unread instead of recursing on.
constexpr int kMaxDepth = 1000;

// The element parser works on a read position so that consuming text costs nothing.
bool parseAt(Node& node, const std::string& text, std::size_t& pos, const std::string& closingTag,
             int depth) {
    const std::size_t lt = text.find('<', pos);
    // The tag's end is searched after its start: a stray ">" in front of the tag belongs to the
    // text before it and must not give a tag of negative length.
    const std::size_t gt = lt == std::string::npos ? std::string::npos : text.find('>', lt);
    if (lt == std::string::npos || gt == std::string::npos) {
        node.text = text.substr(pos);
        node.name = "#text";
        pos = text.size();
        return false;
    }
    takeTextBefore(node, text.substr(pos, lt - pos));

    std::string tag = text.substr(lt, gt - lt + 1);
    pos = gt + 1;
    if (tag == closingTag)
        return true;
    tag = tag.substr(1, tag.size() - 2);

    bool selfClosing = false;
    const std::size_t slash = tag.rfind('/');
    const std::size_t quote = tag.rfind('"');
    if (slash != std::string::npos && (quote == std::string::npos || slash > quote)) {
        selfClosing = true;
        tag.erase(slash);
    }

    const std::size_t blank = tag.find(' ');
    std::string word = tag.substr(0, blank);
    const std::size_t colon = word.find(':');
    if (colon != std::string::npos && word.find('"') > colon) {
        node.prefix = word.substr(0, colon);
        word = word.substr(colon + 1);
    }
    node.name = word;
    normalizeWhitespace(node.name, 1);
    normalizeWhitespace(node.prefix, 1);

    std::string rest = blank == std::string::npos ? std::string() : tag.substr(blank);
    for (;;) {
        const std::size_t q1 = rest.find('"');
        const std::size_t q2 = q1 == std::string::npos ? std::string::npos : rest.find('"', q1 + 1);
        if (q2 == std::string::npos)
            break;
        Attribute attribute;
        parseAttribute(attribute, rest.substr(0, q2 + 1));
        if (!attribute.name.empty())
            node.attributes.push_back(attribute);
        rest.erase(0, q2 + 1);
    }

    if (selfClosing)
        return false;
    if (depth >= kMaxDepth) {
        pos = text.size();
        return false;
    }

    // A prefixed element is closed by its name alone.
    const std::string close = "</" + node.name + ">";
    for (;;) {
        const std::size_t next = text.find('<', pos);
        if (next == std::string::npos)
            break;
        takeTextBefore(node, text.substr(pos, next - pos));
        pos = next;
        Node child;
        if (parseAt(child, text, pos, close, depth + 1))
            break;
        node.children.add(std::move(child));
    }
    return false;
}

}  // namespace

bool parseElement(Node& node, std::string& text, const std::string& closingTag) {
    std::size_t pos = 0;
    const bool closed = parseAt(node, text, pos, closingTag, 0);
    text.erase(0, pos);
    return closed;
}

}  // namespace xml
