// The editor started in a folder without its data: a missing attrs.xml, an unreadable brush
// picture and a block picture the framework could not load are reported (by the windows, in their
// "Blarg" box), and the editor keeps working. Its own executable, because the data folder
// (the initial directory) is fixed once per process.
#include "EditorFixture.h"

#include <unistd.h>

#include <algorithm>

namespace editortest {
namespace {

class MissingDataTest : public EditorTest {
protected:
    static void SetUpTestSuite() {
        dataFolder() = boost::filesystem::temp_directory_path() /
                       boost::filesystem::unique_path("editor-nodata-%%%%%%%%");
        boost::filesystem::create_directories(dataFolder());
        ASSERT_EQ(chdir(dataFolder().c_str()), 0);
        boost::filesystem::initial_path();  // the empty folder is the editor's data folder from now on
    }
    static void TearDownTestSuite() {
        boost::system::error_code ignored;
        boost::filesystem::remove_all(dataFolder(), ignored);
    }
    static boost::filesystem::path& dataFolder() {
        static boost::filesystem::path folder;
        return folder;
    }

    void SetUp() override {
        reports().clear();
        dialogs.onUnexpected = [](const win32::DialogCall& call) {
            reports().push_back(call.caption + ": " + call.text);
        };
    }

    void start() {
        SmartWin::Application& app = SmartWin::Application::instance();
        app.setCommandLineParameters({});
        mainWindow = startEditor(app);
        mainHandle = mainWindow->handle();
        view = mainWindow->levelView();
        app.setHeartBeat(nullptr);
        state = CEngineState::instance();
        folder = dataFolder() / "levels";
        boost::filesystem::create_directories(folder);
    }

    static std::vector<std::string>& reports() {
        static std::vector<std::string> texts;
        return texts;
    }
    static bool reported(const std::string& part) {
        return std::any_of(reports().begin(), reports().end(),
                           [&](const std::string& text) { return text.find(part) != std::string::npos; });
    }
};

TEST_F(MissingDataTest, AMissingAttrsFileIsReportedAndTheEditorStillRuns) {
    start();
    EXPECT_TRUE(reported("No block types could be read from")) << "reports: " << reports().size();
    EXPECT_EQ(state->brushSets.count(), 0u);
    EXPECT_EQ(brushPanel(), nullptr);
    EXPECT_EQ(var("snapX")->value, 50);

    click(40, 40);
    click(140, 40, VK_RBUTTON);
    menu(11);  // Find block
    menu(7);   // Level Properties without items: only the buttons
    ASSERT_NE(levelPropertiesWindow, nullptr);
    EXPECT_EQ(heightOf(boundsOf(levelPropertiesWindow->handle())), 68);
    levelPropertiesWindow->onCancel(nullptr);
    pump();
    dialogs.expectPath(path("empty"));
    menu(4);
    EXPECT_TRUE(boost::filesystem::exists(path("empty.klf")));
}

TEST_F(MissingDataTest, AnUnreadablePictureIsReportedAndABlankButtonStandsIn) {
    std::ofstream(dataFolder() / "attrs.xml")
        << "<?xml version=\"1.0\"?>\n<editor>\n"
           "  <block name=\"Tiles\" snapX=\"50\" snapY=\"50\">\n"
           "    <attr name=\"kind\">\n"
           "      <value name=\"Broken\" style=\"image:images/none.png\" icon=\"images/broken.png\" />\n"
           "      <value name=\"Missing\" style=\"image:images/none.png\" icon=\"images/absent.png\" />\n"
           "    </attr>\n  </block>\n</editor>\n";
    boost::filesystem::create_directories(dataFolder() / "images");
    std::ofstream(dataFolder() / "images" / "broken.png") << "not a picture";
    start();
    EXPECT_TRUE(reported("Error loading file " + (dataFolder() / "images/broken.png").string()));
    EXPECT_TRUE(reported("Error loading file " + (dataFolder() / "images/absent.png").string()));
    // The block picture the framework could not load reaches the windows, which show it.
    EXPECT_TRUE(reported("Blarg: Error loading file " + (dataFolder() / "images/none.png").string()));
    ASSERT_NE(brushPanel(), nullptr);
    ASSERT_NE(brushPanel()->imageButtons(), nullptr);
    EXPECT_EQ(SendMessageA(brushPanel()->imageButtons()->handle(), TB_BUTTONCOUNT, 0, 0), 2);
}

}  // namespace
}  // namespace editortest
