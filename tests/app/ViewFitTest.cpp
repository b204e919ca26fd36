// The field and the battle's top bar at the window sizes players have, through the real binary:
// the house and the gate are wholly in view from 4:3 to 21:9 (in the battle and on the title
// screen, which shows the same field), the top bar and the hero icons stay on the canvas without
// running into each other, and the whole campaign map is on the screen.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/GameRun.h"

namespace {

using nlohmann::json;

struct Rect {
    float left, right, bottom, top;
};

// An image's size in pixels, from its SVG header.
std::pair<float, float> svgSize(const std::string& image) {
    const std::string text = gbtest::slurp(std::string(GB_SOURCE_DIR) + "/assets/sprites/" + image);
    std::smatch m;
    static const std::regex size(R"re(<svg[^>]*\swidth="([0-9.]+)"[^>]*\sheight="([0-9.]+)")re");
    if (!std::regex_search(text, m, size)) {
        ADD_FAILURE() << "no size in " << image;
        return {0.0f, 0.0f};
    }
    return {std::stof(m[1].str()), std::stof(m[2].str())};
}

// Where a root object's sprite lies in the world, from `find`: its position, pivot and the image's
// size (or the sprite's own size where it sets one).
Rect spriteRect(const json& found) {
    const json& s = found.at("components").at("Sprite");
    auto [pw, ph] = svgSize(s.at("image").get<std::string>());
    const float ppu = s.at("pixelsPerUnit").get<float>();
    const float w = s.at("size")[0].get<float>() > 0 ? s.at("size")[0].get<float>() : pw / ppu;
    const float h = s.at("size")[1].get<float>() > 0 ? s.at("size")[1].get<float>() : ph / ppu;
    const float x = found.at("x").get<float>() - s.at("pivot")[0].get<float>() * w;
    const float y = found.at("y").get<float>() - s.at("pivot")[1].get<float>() * h;
    return {x, x + w, y, y + h};
}

Rect viewRect(const json& camera) {
    const float x = camera.at("x").get<float>(), y = camera.at("y").get<float>();
    const float hw = camera.at("width").get<float>() / 2, hh = camera.at("height").get<float>() / 2;
    return {x - hw, x + hw, y - hh, y + hh};
}

void expectInside(const Rect& r, const Rect& view, const std::string& what) {
    EXPECT_GE(r.left, view.left) << what;
    EXPECT_LE(r.right, view.right) << what;
    EXPECT_GE(r.bottom, view.bottom) << what;
    EXPECT_LE(r.top, view.top) << what;
}

struct UiRectOf {
    std::string path;
    float x, y, w, h;
};

// The top bar's groups: the stats at the left, the toggles and the menu button at the right.
const std::set<std::string> kBarParts = {"mainbg/coinpill",   "mainbg/populationpill", "mainbg/ragepill",
                                         "mainbg/clockpill",  "mainbg/ToggleSpeed",    "mainbg/ToggleMusic",
                                         "mainbg/ToggleSfx", "mainbg/btnGameMenu"};

bool overlap(const UiRectOf& a, const UiRectOf& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(ViewFitTest, HouseAndGateInViewAndTheBarsAndTheMapOnTheCanvasAtEveryAspect) {
    const char* script =
        "load Game\nframes 1\nget camera\nfind basement\nfind gate\nget rects PanelTopBar\nget rects Icons\n"
        "load MainMenu\nframes 1\nget camera\nfind house\nfind gate\n"
        "load LevelMenu\nframes 1\nget rects PanelLevelMap\n";
    struct Case {
        int w, h;
    };
    for (const Case& c : {Case{800, 600}, Case{1024, 768}, Case{1280, 720}, Case{1920, 1200}, Case{2560, 1080}}) {
        const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
        SCOPED_TRACE(size);
        const gbtest::GameRun run = gbtest::runGame(script, std::string(gbtest::kHeadlessScript) + " --size " + size);
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 9u) << run.out;

        for (int scene = 0; scene < 2; ++scene) {
            const int at = scene == 0 ? 0 : 5;
            const Rect view = viewRect(run.lines[at]);
            EXPECT_NEAR((view.right - view.left) / (view.top - view.bottom), float(c.w) / float(c.h), 1e-3)
                << "the view keeps the window's shape";
            EXPECT_GE(view.top - view.bottom, 4.0f - 1e-4f) << "never closer than the scene's own size";
            const char* sceneName = scene == 0 ? "Game" : "MainMenu";
            expectInside(spriteRect(run.lines[at + 1]), view, std::string(sceneName) + ": the house");
            expectInside(spriteRect(run.lines[at + 2]), view, std::string(sceneName) + ": the gate");
        }

        const float canvasW = run.lines[3]["canvas"]["w"].get<float>(), canvasH = run.lines[3]["canvas"]["h"].get<float>();
        EXPECT_NEAR(canvasW, 720.0f * float(c.w) / float(c.h), 0.5f);
        std::vector<UiRectOf> bar, slots;
        for (int at : {3, 4, 8})
            for (const json& r : run.lines[at]["rects"]) {
                const UiRectOf u{r["path"].get<std::string>(), r["x"].get<float>(), r["y"].get<float>(),
                                 r["w"].get<float>(), r["h"].get<float>()};
                EXPECT_GE(u.x, 0.0f) << u.path;
                EXPECT_LE(u.x + u.w, canvasW + 0.01f) << u.path;
                EXPECT_GE(u.y, 0.0f) << u.path;
                EXPECT_LE(u.y + u.h, canvasH) << u.path;
                if (at == 3 && kBarParts.count(u.path)) bar.push_back(u);
                if (at == 4 && !u.path.empty() && u.path.find('/') == std::string::npos) slots.push_back(u);
            }
        EXPECT_EQ(bar.size(), kBarParts.size());
        EXPECT_EQ(slots.size(), 9u);
        for (const auto* group : {&bar, &slots})
            for (std::size_t i = 0; i < group->size(); ++i)
                for (std::size_t j = i + 1; j < group->size(); ++j)
                    EXPECT_FALSE(overlap((*group)[i], (*group)[j])) << (*group)[i].path << " and " << (*group)[j].path;
    }
}

}  // namespace
