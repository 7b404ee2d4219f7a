/*
 * Holds the level as two lists kept in the same order: `placed`, sorted by rising order number and
 * searched by binary search, and `recordList`, whose records the entries point to. The commands'
 * takeOut and putBack move records between recordList and a list of their own by splicing, so an
 * entry's record iterator stays valid wherever the record is. Each change is told to every
 * listener after it is made; reset, open and load replace the whole level and start the history
 * afresh.
 */
#include "editor/document/LevelDocument.h"

#include <algorithm>

#include <boost/filesystem.hpp>

#include "editor/document/LevelFile.h"
#include "editor/document/LevelFileSafety.h"
#include "editor/document/LevelValueCheck.h"
#include "editor/framework/xml/Xml.h"
#include "common/level/LevelFile.h"

LevelDocument::LevelDocument(CVariableTable& variables) : edits(variables) {}

// Binary search on rising orders: for orders [2, 5, 9], 5 gives 1 and 6 gives 3, the size.
std::size_t LevelDocument::indexOf(std::uint64_t order) const {
    const auto it =
        std::lower_bound(placed.begin(), placed.end(), order,
                         [](const PlacedBlock& block, std::uint64_t o) { return block.order < o; });
    return it != placed.end() && it->order == order ? static_cast<std::size_t>(it - placed.begin())
                                                    : placed.size();
}

BlockRecord& LevelDocument::writable(BlockList::const_iterator record) {
    // Erasing nothing gives back the same position, writable: the list is the document's own.
    return *recordList.erase(record, record);
}

const PlacedBlock* LevelDocument::find(std::uint64_t order) const {
    const std::size_t i = indexOf(order);
    return i < placed.size() ? &placed[i] : nullptr;
}

// The document holds the pointer, not the listener; removeListener drops every copy of it.
void LevelDocument::addListener(DocumentListener* listener) {
    listeners.push_back(listener);
}

void LevelDocument::removeListener(DocumentListener* listener) {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

// A block already out of the level is skipped, so taking the same blocks out again does nothing
// and tells no one.
void LevelDocument::takeOut(const std::vector<PlacedBlock>& which, BlockList& kept) {
    std::vector<std::uint64_t> gone;
    gone.reserve(which.size());
    for (const PlacedBlock& entry : which)
        if (indexOf(entry.order) < placed.size()) {
            // The splice moves the node itself, so entry.record keeps pointing at the record, now
            // in `kept`.
            kept.splice(kept.end(), recordList, entry.record);
            gone.push_back(entry.order);
        }
    if (gone.empty())
        return;
    // Sorting lets the pass below match `gone` against `placed` front to back, and listeners get
    // the orders rising.
    std::sort(gone.begin(), gone.end());
    // Both lists run in the level's order: one pass closes up the index, however many go.
    std::size_t next = 0;
    placed.erase(std::remove_if(placed.begin(), placed.end(),
                                [&](const PlacedBlock& b) {
                                    if (next == gone.size() || gone[next] != b.order)
                                        return false;
                                    ++next;
                                    return true;
                                }),
                 placed.end());
    for (DocumentListener* listener : listeners)
        listener->blocksTakenOut(gone);
}

void LevelDocument::putBack(const std::vector<PlacedBlock>& which, BlockList& kept) {
    if (which.empty())
        return;
    // The quick path needs `which` sorted: only its first order is compared with the newest block.
    if (placed.empty() || which.front().order > placed.back().order) {
        // Newer than every block (placing): appended, as the level's order has it.
        for (const PlacedBlock& entry : which) {
            recordList.splice(recordList.end(), kept, entry.record);
            placed.push_back(entry);
        }
    } else {
        // Merged back into the level's order, each record listed before its successor's.
        std::vector<PlacedBlock> merged;
        merged.reserve(placed.size() + which.size());
        std::size_t next = 0;
        for (const PlacedBlock& entry : which) {
            while (next < placed.size() && placed[next].order < entry.order)
                merged.push_back(placed[next++]);
            // Inserted before the first remaining block with a higher order, or at the end when
            // none is left.
            recordList.splice(next < placed.size() ? placed[next].record : recordList.end(), kept,
                              entry.record);
            merged.push_back(entry);
        }
        merged.insert(merged.end(), placed.begin() + static_cast<std::ptrdiff_t>(next), placed.end());
        placed.swap(merged);
    }
    for (DocumentListener* listener : listeners)
        listener->blocksPutBack(which);
}

void LevelDocument::move(std::uint64_t order, float x, float y, std::int32_t gx, std::int32_t gy) {
    const std::size_t i = indexOf(order);
    if (i == placed.size())
        return;
    PlacedBlock& block = placed[i];
    // The position lives in the placed entry and the grid cell in the record; both change
    // together.
    block.x = x;
    block.y = y;
    BlockRecord& record = writable(block.record);
    record.gx = gx;
    record.gy = gy;
    for (DocumentListener* listener : listeners)
        listener->blockMoved(block);
}

void LevelDocument::revalue(const std::vector<ValueEdit>& edits, bool undoing) {
    std::vector<std::uint64_t> changed;
    changed.reserve(edits.size());
    // Undone last edit first, so a value edited twice gets back the first one's `before`.
    for (std::size_t n = 0; n < edits.size(); ++n) {
        // Order 4's attribute 0 edited a→b then b→c: undoing sets b, then a, leaving a.
        const ValueEdit& edit = edits[undoing ? edits.size() - 1 - n : n];
        const std::size_t i = indexOf(edit.order);
        if (i == placed.size())
            continue;
        std::vector<AttrValue>& values = writable(placed[i].record).values();
        // An attribute index past the block's values is skipped, as is a block no longer in the
        // level.
        if (edit.attribute >= values.size())
            continue;
        values[edit.attribute] = undoing ? edit.before : edit.after;
        changed.push_back(edit.order);
    }
    if (changed.empty())
        return;
    // A block edited several times is named once in the notice, with orders rising.
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    for (DocumentListener* listener : listeners)
        listener->blocksRevalued(changed);
}

// Values past the item count are ignored, and items past the value count keep their values.
void LevelDocument::setHeaderValues(const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < items.size() && i < values.size(); ++i)
        items[i].value = values[i];
}

void LevelDocument::defineHeader(std::vector<LevelInfoItem> header) {
    items = std::move(header);
}

void LevelDocument::replaced() {
    edits.startAfresh();
    for (DocumentListener* listener : listeners)
        listener->levelReplaced();
}

void LevelDocument::reset() {
    // The steps name blocks that are gone.
    edits.clear();
    // Order numbers are not restarted: blocks of the next level take numbers above every earlier
    // one.
    recordList.clear();
    placed.clear();
    for (LevelInfoItem& item : items)
        item.value = item.defaultValue;
    replaced();
}

void LevelDocument::open(std::vector<LevelInfoItem> header, std::vector<BlockAt> blocks) {
    edits.clear();
    recordList.clear();
    placed.clear();
    placed.reserve(blocks.size());
    // Each record is appended and takes the next number, so the file's order becomes the level's
    // order with rising numbers.
    for (BlockAt& block : blocks) {
        const auto record = recordList.insert(recordList.end(), std::move(block.record));
        placed.push_back(PlacedBlock{takeOrder(), block.x, block.y, record});
    }
    items = std::move(header);
    replaced();
}

namespace {
// The level name a file's name gives: its stem on one line of the header, a control character
// turned into a blank.
std::string nameOfFile(const std::string& path) {
    // Example: "levels/My Cave.klf" gives "My Cave"; only the last extension goes, so "a.b.klf"
    // gives "a.b".
    std::string name = boost::filesystem::path(path).stem().string();
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    return name;
}

// The header's "levelName" after a save to the path (see LevelDocument::nameAfterFile).
bool nameAfterFile(std::vector<LevelInfoItem>& items, const std::string& path, const std::string& lastPath) {
    // Only the first item named LevelKey::Name is looked at; a header without one is never named.
    for (LevelInfoItem& item : items) {
        if (item.name != LevelKey::Name)
            continue;
        const bool blank = item.value.find_first_not_of(" \t") == std::string::npos;
        // Example: name "Cave", lastPath "old/Cave.klf", path "new/Deep.klf": the name follows the
        // file and becomes "Deep"; a name "Mine" would be kept.
        if (!blank && (lastPath.empty() || item.value != nameOfFile(lastPath)))
            return false;
        const std::string name = nameOfFile(path);
        // An empty stem leaves the name as it was; a name that already matches reports false, with
        // nothing changed.
        if (name.empty() || name == item.value)
            return false;
        item.value = name;
        return true;
    }
    return false;
}
}  // namespace

bool LevelDocument::nameAfterFile(const std::string& path, const std::string& lastPath) {
    return ::nameAfterFile(items, path, lastPath);
}

FileOutcome LevelDocument::save(const std::string& path, const BrushSetList& catalogue) const {
    return write(path, levelFormatOf(path), catalogue, items);
}

FileOutcome LevelDocument::saveLevelCopy(const std::string& path, const std::string& levelPath,
                                         const BrushSetList& catalogue) const {
    // A header copy named with no last path fills in only a blank name; the document's items are
    // not touched.
    std::vector<LevelInfoItem> header = items;
    ::nameAfterFile(header, levelPath, "");
    return write(path, LevelFormat::Level, catalogue, header);
}

FileOutcome LevelDocument::write(const std::string& path, LevelFormat format, const BrushSetList& catalogue,
                                 const std::vector<LevelInfoItem>& header) const {
    // An empty path writes nothing and returns done false with no message.
    if (path.empty())
        return {};
    std::string text;
    switch (format) {
        case LevelFormat::Level: {
            // The game would refuse such a level, or play it with other values than those shown.
            const std::string problem = levelValueProblem(header, catalogue, recordList);
            if (!problem.empty())
                return {false, "Couldn't save \"" + path + "\": " + problem};
            text = levelFileText(header, recordList);
            break;
        }
        case LevelFormat::Export: text = exportText(header, recordList); break;
        case LevelFormat::None:
            // Writing an empty file would silently destroy whatever the path held.
            return {false, "Couldn't save \"" + path +
                               "\": the name must end in .klf (level) or .oed (export text)."};
    }
    std::string error;
    if (!writeDocumentFile(path, text, error))
        return {false, error};
    return {true, ""};
}

FileOutcome LevelDocument::load(const std::string& path, const BrushSetList& catalogue,
                                LevelReadReport* report) {
    if (path.empty())
        return {};
    // Only the name's format is checked here, before any byte is read.
    if (levelFormatOf(path) != LevelFormat::Level)
        return {false, "Couldn't open \"" + path + "\": only level files (.klf) can be opened."};
    std::string text, why;
    if (!xml::readFileBytes(path, text, &why))
        return {false,
                "Couldn't read the level file \"" + path + "\"" + (why.empty() ? "." : ": " + why + ".")};

    // The parser works on a copy of the current items and a new block list, so the document itself
    // changes only at open below.
    std::vector<LevelInfoItem> header = items;
    std::vector<BlockAt> blocks;
    LevelReadReport read;
    parseLevelText(text, catalogue, header, blocks, &read);
    if (report)
        *report = read;
    removeStaleSaveFiles(path);
    open(std::move(header), std::move(blocks));
    // What was read is still shown: the designer may want to see it, or take it into another file.
    const std::string notUnderstood = read.notUnderstood();
    if (notUnderstood.empty())
        return {true, ""};
    return {true, "\"" + path + "\" was not read whole:\n" + notUnderstood +
                      "What was not read is left out when this level is saved."};
}
