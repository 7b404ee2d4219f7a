// Reading a whole XML file into a document.
#include "editor/framework/xml/Xml.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    auto fail = [&](const std::string& text) {
        if (why)
            *why = text;
        return false;
    };
    // Non-blocking, so that opening a FIFO does not wait for a writer; a plain file ignores it.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat info {};
    if (fstat(fd, &info) != 0)
        return fail(std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return fail(S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a plain file");
    if (static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes)
        return fail("it is larger than 64 MiB");
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(std::strerror(errno));
        if (n == 0)
            return true;
        // A file that grows while it is read is still held to the limit.
        if (bytes.size() + static_cast<std::size_t>(n) > kMaxFileBytes)
            return fail("it is larger than 64 MiB");
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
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
