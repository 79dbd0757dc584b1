#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/GraphicsDevice.h"
#include "platform/backend/WindowFit.h"
#include "support/Files.h"
#include "support/TempFolder.h"

using namespace platform;

TEST(WindowFit, ShrinksToTheDesktopInProportionNeverGrows) {
    struct Case {
        int stageW, stageH, areaW, areaH;
        int w, h;
    };
    const std::vector<Case> cases = {
        {540, 960, 1920, 1032, 540, 960},    // fits as it is
        {1080, 1920, 1920, 1032, 580, 1032},  // height decides
        {1080, 1920, 500, 2000, 500, 888},    // width decides
        {540, 960, 0, 0, 540, 960},           // no desktop size known
    };
    for (const auto& c : cases) {
        WindowFit f = fitWindow(c.stageW, c.stageH, c.areaW, c.areaH);
        EXPECT_EQ(f.width, c.w) << c.stageW << "x" << c.stageH << " on " << c.areaW << "x" << c.areaH;
        EXPECT_EQ(f.height, c.h) << c.stageW << "x" << c.stageH << " on " << c.areaW << "x" << c.areaH;
        EXPECT_LE(f.scale, 1.0);
    }
}

TEST(WindowFit, WindowPointsMapBackToStagePixels) {
    Point p = windowToStage(290, 516, 580, 1032, 1080, 1920);
    EXPECT_DOUBLE_EQ(p.x, 540);
    EXPECT_DOUBLE_EQ(p.y, 960);
    p = windowToStage(10, 20, 540, 960, 540, 960);
    EXPECT_DOUBLE_EQ(p.x, 10);
    EXPECT_DOUBLE_EQ(p.y, 20);
    // A captured pointer dragged off the window stays on the screen's edge.
    p = windowToStage(-40, 2000, 580, 1032, 1080, 1920);
    EXPECT_DOUBLE_EQ(p.x, 0);
    EXPECT_DOUBLE_EQ(p.y, 1919);
}

TEST(WindowFit, TriesGlOnlyWhereADeviceNodeCouldDrawIt) {
    struct Case {
        std::vector<std::string> nodes;  // made under the devices folder; a trailing / makes a folder
        bool gpu;
    };
    const std::vector<Case> cases = {
        {{}, false},                                   // a container or a bare server
        {{"dri/"}, false},                             // the folder without a device in it
        {{"dri/by-path/", "null", "fb0"}, false},      // nothing a GL driver draws with
        {{"dri/card0"}, true},
        {{"dri/renderD128"}, true},
        {{"nvidia0", "nvidiactl"}, true},
    };
    for (const auto& c : cases) {
        TempFolder dev;
        for (const auto& n : c.nodes) {
            if (n.ends_with('/')) std::filesystem::create_directories(dev.path() / n);
            else support::writeFile(dev.path() / n, "");
        }
        EXPECT_EQ(mayHaveGpu(dev.path()), c.gpu) << ::testing::PrintToString(c.nodes);
    }
    TempFolder none;
    EXPECT_FALSE(mayHaveGpu(none.path() / "missing"));
}
