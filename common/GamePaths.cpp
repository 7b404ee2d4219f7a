#include "common/GamePaths.h"

#include <filesystem>
#include <system_error>

// The path from the install's program folder (bin) to its data root (share/korvanth); the install
// rules define it from their own folder names.
#ifndef KORV_INSTALL_ROOT_FROM_BIN
#define KORV_INSTALL_ROOT_FROM_BIN "../share/korvanth"
#endif
// The path from the data root to the folder of the install's plug-in list, and the root of the
// administrator's own files (empty where the install's root is the administrator's own).
#ifndef KORV_INSTALL_PLUGINS_FROM_ROOT
#define KORV_INSTALL_PLUGINS_FROM_ROOT "../../lib/korvanth"
#endif
#ifndef KORV_LOCAL_ROOT
#define KORV_LOCAL_ROOT ""
#endif

namespace GamePaths {

namespace {
struct Layout {
    std::string data = "../data/";
    std::string installCustom = "../UserCreated/";
    std::string localCustom;
    std::string startup;
    std::string pluginList = "plugins.cfg";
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

std::string normal(const std::filesystem::path& path) {
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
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

const std::string& localCustomFolder() {
    return layout().localCustom;
}

const std::string& startupFolder() {
    return layout().startup;
}

std::string startupFile(const std::string& name) {
    return layout().startup + name;
}

const std::string& pluginList() {
    return layout().pluginList;
}

std::string campaignFolder() {
    return data("levels/Campaign/");
}

std::string campaignList() {
    return campaignFolder() + "campaign.maps";
}

std::string installRootFor(const std::string& executableFolder) {
    return normal(std::filesystem::path(executableFolder) / KORV_INSTALL_ROOT_FROM_BIN);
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
    layout().localCustom =
        std::string(KORV_LOCAL_ROOT).empty() ? "" : withSlash(KORV_LOCAL_ROOT) + "UserCreated/";
    layout().startup = base;
    layout().pluginList = normal(fs::path(root) / KORV_INSTALL_PLUGINS_FROM_ROOT / "plugins.cfg");
    return true;
}

void useBuildTree() {
    layout() = Layout();
}

}  // namespace GamePaths
