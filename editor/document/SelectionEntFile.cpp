// The editing entity: writing and reading the level file.
#include "editor/document/LevelFile.h"
#include "editor/document/LevelFileSafety.h"
#include "editor/document/LevelValueCheck.h"
#include "editor/document/MapBlock.h"
#include "editor/document/SelectionEnt.h"
#include "editor/document/StyleSprite.h"
#include "editor/framework/showError.h"
#include "editor/framework/xml/Xml.h"

namespace {

void setSnapVariables(CEngineState* state) {
    const BrushSetList& sets = state->brushSets;
    if (sets.count() == 0)
        return;
    const BrushSet& set = sets.at(sets.currentIndex());
    state->variables.get("snapX")->value = effectiveSnap(set.snapX);
    state->variables.get("snapY")->value = effectiveSnap(set.snapY);
}

}  // namespace

bool SelectionEnt::saveLevel(const std::string& path) {
    if (path.empty())
        return false;
    // The file holds the level as it will be: a moved selection lands first, as one step.
    finishMove();
    std::string text;
    switch (levelFormatOf(path)) {
        case LevelFormat::Level: {
            // The game would refuse such a level, or play it with other values than those shown.
            const std::string problem = levelValueProblem(state->levelInfo, state->brushSets, state->blocks);
            if (!problem.empty()) {
                showError("Couldn't save \"" + path + "\": " + problem);
                return false;
            }
            text = levelFileText(state->levelInfo, state->blocks);
            break;
        }
        case LevelFormat::Export: text = exportText(state->levelInfo, state->blocks); break;
        case LevelFormat::None:
            // Writing an empty file would silently destroy whatever the path held.
            showError("Couldn't save \"" + path +
                      "\": the name must end in .klf (level) or .oed (export text).");
            return false;
    }
    std::string error;
    if (!writeDocumentFile(path, text, error)) {
        showError(error);
        return false;
    }
    return true;
}

bool SelectionEnt::loadLevel(const std::string& path, LevelReadReport* report) {
    if (path.empty())
        return false;
    if (levelFormatOf(path) != LevelFormat::Level) {
        showError("Couldn't open \"" + path + "\": only level files (.klf) can be opened.");
        return false;
    }
    std::string text, why;
    if (!xml::readFileBytes(path, text, &why)) {
        showError("Couldn't read the level file \"" + path + "\"" + (why.empty() ? "." : ": " + why + "."));
        return false;
    }

    std::vector<LevelInfoItem> header = state->levelInfo;
    std::vector<LevelBlockLine> lines;
    LevelReadReport read;
    parseLevelText(text, state->brushSets, header, lines, &read);
    // What was read is still shown: the designer may want to see it, or take it into another file.
    const std::string notUnderstood = read.notUnderstood();
    if (!notUnderstood.empty())
        showError("\"" + path + "\" was not read whole:\n" + notUnderstood +
                  "What was not read is left out when this level is saved.");
    if (report)
        *report = read;
    removeStaleSaveFiles(path);

    clearLevel();
    BrushSetList& sets = state->brushSets;
    const std::uint32_t rememberedType = sets.currentIndex();
    const BlockRecord rememberedBrush = state->brush;
    // Each block line sets its type's current choices to draw the block; the brush panel shows,
    // and the next placed block takes, the choices of before the load.
    std::vector<std::vector<std::uint32_t>> rememberedChoices;
    for (std::uint32_t t = 0; t < sets.count(); ++t) {
        rememberedChoices.emplace_back();
        for (const BrushAttribute& attribute : sets.at(t).attributes)
            rememberedChoices.back().push_back(attribute.currentIndex());
    }

    for (const LevelBlockLine& line : lines) {
        sets.setCurrent(line.type);
        state->brush.type = static_cast<std::int32_t>(sets.currentIndex());
        state->brush.values() = line.values;
        for (std::size_t a = 0; a < line.values.size(); ++a)
            if (line.values[a].choice >= 0)
                sets.currentSet().setChoice(static_cast<std::uint32_t>(a),
                                            static_cast<std::uint32_t>(line.values[a].choice));
        setSnapVariables(state);
        const float sx = static_cast<float>(state->variables.get("snapX")->value);
        const float sy = static_cast<float>(state->variables.get("snapY")->value);
        addBlock(new MapBlock(static_cast<float>(line.gx) * sx + sx / 2.0f,
                              static_cast<float>(line.gy) * sy + sy / 2.0f, static_cast<int>(line.type)));
    }
    state->levelInfo = header;

    for (std::uint32_t t = 0; t < sets.count(); ++t)
        for (std::uint32_t a = 0; a < rememberedChoices[t].size(); ++a)
            sets.at(t).setChoice(a, rememberedChoices[t][a]);
    sets.setCurrent(rememberedType);
    state->brush = rememberedBrush;
    setSnapVariables(state);
    updateCursorImage();
    return true;
}
