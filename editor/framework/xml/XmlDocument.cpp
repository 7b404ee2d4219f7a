// Reading a whole XML file into a document.
#include "editor/framework/xml/Xml.h"

#include "common/RegularFile.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include <sys/stat.h>

namespace xml {

namespace {

// Plain files are read as text: lines end at LF, a CR before the LF is not part of the line,
// and every line (the last, possibly empty, one too) is followed by one LF.
std::string linesOf(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size() + 1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text += bytes[i];
    }
    text += '\n';
    return text;
}

}  // namespace

bool readFileBytes(const std::string& path, std::string& bytes, std::string* why) {
    RegularFile::Stream in(path);
    if (in.readAll(bytes))
        return true;
    // The refusal in the words of the editor's messages; the second look at the path only picks
    // the words, never what is read.
    if (why) {
        struct stat info {};
        if (in.isTooLarge())
            *why = "it is larger than 64 MiB";
        else if (!in.isOpen() && stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            *why = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a plain file";
        else
            *why = in.refusal();
    }
    return false;
}

void Document::load(const std::string& filePath) {
    path = filePath;
    // Read as bytes: a scrambled file may hold any byte value, CR among them.
    std::string bytes;
    if (!readFileBytes(filePath, bytes))
        return;

    std::string text;
    if (filePath.find(".odx") != std::string::npos) {
        text = bytes + '\n';
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char>(static_cast<std::uint8_t>(text[i]) - scrambleKey[i % 13]);
    } else {
        text = linesOf(bytes);
    }
    parse(std::move(text));
}

void Document::parse(std::string text) {
    normalizeWhitespace(text, 1);
    std::size_t start = text.find("<?xml");
    if (start == std::string::npos) {
        loaded = false;
        return;
    }
    std::size_t end = text.find("?>", start);
    if (end == std::string::npos) {
        loaded = false;
        return;
    }

    // Declaration attributes: words are gathered until they hold both quotes of a value, so a
    // value with blanks in it is read whole (without its blanks).
    std::istringstream words(text.substr(start + 5, end - start - 5));
    std::string word, gathered;
    auto flush = [&]() {
        Attribute attribute;
        parseAttribute(attribute, gathered);
        if (!attribute.name.empty())
            declaration.push_back(attribute);
        gathered.clear();
    };
    while (words >> word) {
        gathered += word;
        if (std::count(gathered.begin(), gathered.end(), '"') >= 2)
            flush();
    }
    if (!gathered.empty())
        flush();

    text.erase(0, end + 2);
    if (text.find('<') == std::string::npos) {
        loaded = false;
        return;
    }
    Node root;
    parseElement(root, text, "");
    nodes.add(root);
}

Node& Document::getRoot() {
    if (nodes.nodes.empty())
        nodes.add(Node());
    return nodes.nodes.front();
}

NodeList Document::getNodes(const std::string& name, const std::string& prefix) const {
    NodeList found;
    for (const Node& node : nodes.nodes)
        if (node.name == name && node.prefix == prefix)
            found.add(node);
    return found;
}

void Document::dump(std::ostream& out) const {
    out << "<?xml";
    for (const Attribute& a : declaration)
        out << ' ' << a;
    out << "?>\n";
    for (const Node& node : nodes.nodes)
        node.dump(out, 0);
}

}  // namespace xml
