// New values for the level's header items (Level Properties' OK).
#pragma once

#include <string>
#include <vector>

#include "editor/document/DocumentCommand.h"
#include "editor/document/LevelDocument.h"

class HeaderChange : public DocumentCommand {
public:
    // One value per item, in the items' order.
    HeaderChange(LevelDocument& document, std::vector<std::string> values);

    bool changesNothing() const override { return before == after; }
    void apply() override { document.setHeaderValues(after); }
    void undo() override { document.setHeaderValues(before); }

private:
    LevelDocument& document;
    std::vector<std::string> before;
    std::vector<std::string> after;
};
