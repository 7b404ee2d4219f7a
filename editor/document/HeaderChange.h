// New values for the level's header items (Level Properties' OK).
#pragma once

#include <string>
#include <vector>

#include "editor/document/DocumentCommand.h"
#include "editor/document/LevelRecords.h"

class HeaderChange : public DocumentCommand {
public:
    // One value per item, in the items' order.
    HeaderChange(std::vector<LevelInfoItem>& header, std::vector<std::string> values);

    bool changesNothing() const override { return before == after; }
    void apply() override { set(after); }
    void undo() override { set(before); }

private:
    void set(const std::vector<std::string>& values);

    std::vector<LevelInfoItem>& header;
    std::vector<std::string> before;
    std::vector<std::string> after;
};
