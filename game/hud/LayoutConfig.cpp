/*
 * Fills the LayoutConfig fields from two word files: readWords() scans a file for words starting
 * with '#', and for each one in the key table calls that key's Reader, which pulls the values that
 * follow and stores them in the field it was made for. The tables are built per call in
 * readMenuConfig() and readCameraConfig(), and their Readers hold references to this object's
 * fields only for that call.
 */
#include "game/hud/LayoutConfig.h"

#include "common/RegularFile.h"
#include "common/TextLines.h"

#include <functional>
#include <locale>
#include <map>
#include <sstream>

namespace {

// Reads `count` numbers of type T into `values`. False when a value could not be read, which ends
// the file; the caller stores nothing then.
template <typename T>
bool readValues(std::istream& in, T* values, int count) {
    // Stops at the first value that fails to read; earlier ones are already written into values.
    for (int i = 0; i < count; ++i)
        if (!(in >> values[i]))
            return false;
    return true;
}

using Reader = std::function<bool(std::istream&)>;

void readWords(const std::string& path, const std::map<std::string, Reader>& keys) {
    std::string bytes;
    // An unreadable file returns before any field is touched.
    if (!RegularFile::readWhole(path, bytes))
        return;
    std::istringstream in(bytes);
    // The classic locale makes a value such as 1.5 read the same whatever the program's locale.
    in.imbue(std::locale::classic());
    TextLines::skipBom(in);
    std::string word;
    while (in >> word) {
        // Words not starting with '#', and '#' words not in the table, are skipped; a key given
        // twice is read twice and the later values stay.
        if (word.empty() || word[0] != '#')
            continue;
        auto it = keys.find(word);
        // A key whose values fail ends the whole file: in "#Medal1 10 20 #Medal2 ..." the third
        // value fails on "#Medal2", so Medal1 keeps its old value and nothing after it is read.
        if (it != keys.end() && !it->second(in))
            return;
    }
}

Reader rect(LayoutRect& r) {
    return [&r](std::istream& in) {
        int v[4];
        if (!readValues(in, v, 4))
            return false;
        // The rectangle is replaced only once all four values are read, in the order left, top,
        // right, bottom: "#PlayButton 300 400 500 450" gives left 300 and bottom 450.
        r = LayoutRect{v[0], v[1], v[2], v[3]};
        return true;
    };
}

Reader point(LayoutPoint& p) {
    return [&p](std::istream& in) {
        float v[3];
        if (!readValues(in, v, 3))
            return false;
        p = LayoutPoint{v[0], v[1], v[2]};
        return true;
    };
}

Reader single(float& f) {
    return [&f](std::istream& in) { return readValues(in, &f, 1); };
}

}  // namespace

LayoutConfig* LayoutConfig::instance() {
    // Both files are read once, on the first call.
    static LayoutConfig* config = [] {
        auto* c = new LayoutConfig();
        c->readMenuConfig();
        c->readCameraConfig();
        return c;
    }();
    return config;
}

void LayoutConfig::readMenuConfig(const std::string& path) {
    readWords(path, {{"#CampaignButton", rect(CampaignButton)},
                     {"#CustomMapButton", rect(CustomMapButton)},
                     {"#OptionsButton", rect(OptionsButton)},
                     {"#CreditsButton", rect(CreditsButton)},
                     {"#ExitButton", rect(ExitButton)},
                     {"#PrevButton", rect(PrevButton)},
                     {"#NextButton", rect(NextButton)},
                     {"#PlayButton", rect(PlayButton)},
                     {"#MainMenuButton", rect(MainMenuButton)},
                     {"#EasyButton", rect(EasyButton)},
                     {"#MediumButton", rect(MediumButton)},
                     {"#HardButton", rect(HardButton)},
                     {"#LargePreviewImage", rect(LargePreviewImage)},
                     {"#StoryTextImage", rect(StoryTextImage)},
                     {"#ThumbnailImage1", rect(ThumbnailImage1)},
                     {"#ThumbnailImage2", rect(ThumbnailImage2)},
                     {"#ThumbnailImage3", rect(ThumbnailImage3)},
                     {"#Medal1", rect(Medal1)},
                     {"#Medal2", rect(Medal2)},
                     {"#Medal3", rect(Medal3)},
                     {"#TitleText", rect(TitleText)},
                     {"#DescriptionText", rect(DescriptionText)},
                     {"#BestTimeText", rect(BestTimeText)},
                     {"#MedalDescriptionText", rect(MedalDescriptionText)},
                     {"#LegendBox", rect(LegendBox)}});
}

void LayoutConfig::readCameraConfig(const std::string& path) {
    readWords(path, {{"#EndPointNear", point(EndPointNear)},
                     {"#EndPointFar", point(EndPointFar)},
                     {"#ControlPoint", point(ControlPoint)},
                     {"#LookAtPointNear", point(LookAtPointNear)},
                     {"#LookAtPointFar", point(LookAtPointFar)},
                     {"#StartZoom", single(StartZoom)},
                     {"#ZoomSensitivity", single(ZoomSensitivity)},
                     {"#FadeHold", single(FadeHold)},
                     {"#LiftHeight", single(LiftHeight)}});
}
