#pragma once

#include "common/GamePaths.h"

#include <string>
#include <vector>

// The campaign's order: the list file names the campaign's levels, one a line (its first word; lines
// without one are passed over), each a file in the campaign folder. The campaign page lists the
// levels in this order, and a campaign level finished leads to the one listed after it. The file is
// read once, when the list is made.
class CampaignList {
public:
    // A list that is missing or cannot be read names no level; one too large to be a list throws
    // FileError naming it (RegularFile::tooLargeMessage).
    explicit CampaignList(const std::string& listPath = GamePaths::campaignList(),
                          const std::string& folder = GamePaths::campaignFolder());

    // The entries in the list's order, as written: a name may come twice, or name a folder or no
    // file at all; who opens the level judges it.
    const std::vector<std::string>& entries() const { return names; }
    std::string pathOf(const std::string& entry) const { return folder + entry; }
    // The level file listed after the level at levelPath (after its first listing); empty when that
    // level is the last, or no level of the list.
    std::string after(const std::string& levelPath) const;

private:
    std::string folder;
    std::vector<std::string> names;
};
