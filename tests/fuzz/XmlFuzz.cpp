// The XML reader on arbitrary text, directly and as the block-type catalogue (attrs.xml).
#include "editor/document/AttributeDefinitions.h"
#include "editor/framework/xml/Xml.h"

#include "MemoryFile.h"
#include "QuietReports.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::quietReports();
    xml::Document document;
    // The bytes are parsed as a document and then dumped, which walks whatever tree the parser
    // built.
    document.parse(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    document.dump(out);

    // The same bytes are then read from a file as the block-type catalogue, and styleString runs
    // once on each type the reader accepted.
    const std::string& path = MemoryFile::shared().fill(data, size);
    BrushSetList types;
    std::vector<LevelInfoItem> items;
    std::vector<std::string> images;
    readAttributeDefinitions(path, types, items, images);
    for (std::uint32_t t = 0; t < types.count(); ++t)
        types.at(t).styleString();
    return 0;
}
