#include "common/GamePaths.h"

#include <filesystem>
#include <system_error>

// The path from the install's program folder (bin) to its data root (share/korvanth); the install
// rules define it from their own folder names.
#ifndef KORV_INSTALL_ROOT_FROM_BIN
#define KORV_INSTALL_ROOT_FROM_BIN "../share/korvanth"
#endif

namespace GamePaths {

namespace {
struct Layout {
    std::string data = "../data/";
    std::string installCustom = "../UserCreated/";
    std::string startup;
};

Layout& layout() {
    static Layout current;
    return current;
}

std::string withSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}
}  // namespace

const std::string& dataFolder() {
    return layout().data;
}

std::string data(const std::string& relative) {
    return layout().data + relative;
}

const std::string& installCustomFolder() {
    return layout().installCustom;
}

const std::string& startupFolder() {
    return layout().startup;
}

std::string startupFile(const std::string& name) {
    return layout().startup + name;
}

std::string campaignFolder() {
    return data("levels/Campaign/");
}

std::string campaignList() {
    return campaignFolder() + "campaign.maps";
}

std::string installRootFor(const std::string& executableFolder) {
    const std::filesystem::path root = std::filesystem::path(executableFolder) / KORV_INSTALL_ROOT_FROM_BIN;
    std::string text = root.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool useInstallRoot(const std::string& root) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (root.empty() || !fs::is_directory(fs::path(root) / "data", error) ||
        !fs::is_regular_file(fs::path(root) / "resources.cfg", error))
        return false;
    const std::string base = withSlash(root);
    layout().data = base + "data/";
    layout().installCustom = base + "UserCreated/";
    layout().startup = base;
    return true;
}

void useBuildTree() {
    layout() = Layout();
}

}  // namespace GamePaths
