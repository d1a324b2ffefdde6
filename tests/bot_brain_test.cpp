// The bot's parts on their own: its forecast of the hero's jumps against
// the reach the stage drawings are built for, its record of how a stage
// went, its contact sheet, its buttons on the result screens, and how it
// stands against a strong enemy.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tools/bot/CXBotBrain.h"
#include "tools/bot/CXBotRecord.h"
#include "tools/bot/CXBotSheet.h"
#include "tools/bot/CXBotSim.h"

namespace {

constexpr float kTile = 54.0f;
constexpr int kFloorRow = 20;

// A hero standing on an endless flat floor (row kFloorRow), nothing else around.
XBotView FlatFloor() {
    XBotView view;
    view.battle = true;
    view.playing = 1;
    view.hero.present = true;
    view.hero.x = 40 * kTile;
    view.hero.y = kFloorRow * kTile;
    view.hero.width = 70;
    view.hero.height = 130;
    view.hero.speed = 9;
    view.hero.hp = view.hero.maxHp = 3;
    view.mapCols = 200;
    view.mapRows = 40;
    view.firstCol = 30;
    view.firstRow = 5;
    view.cols = 40;
    view.rows = 25;
    view.cells.assign(static_cast<size_t>(view.cols * view.rows), BotCell::Empty);
    for (int c = 0; c < view.cols; ++c)
        for (int r = kFloorRow; r < kFloorRow + 3; ++r)
            view.cells[static_cast<size_t>((r - view.firstRow) * view.cols + c)] = BotCell::Solid;
    return view;
}

struct Flight {
    float height = 0;  // above the take-off
    float width = 0;   // from the take-off to the landing
    bool landed = false;
};

// A tap on the floor, right held; `secondAt` > 0 taps again that many frames later.
Flight Fly(int secondAt) {
    const XBotView view = FlatFloor();
    CXBotSim sim(view);
    Flight f;
    for (int frame = 0; frame < 80 && !f.landed; ++frame) {
        sim.Step({false, true, frame == 0 || (secondAt > 0 && frame == secondAt)});
        f.height = std::max(f.height, view.hero.y - sim.Y());
        f.landed = frame > 0 && sim.OnGround();
    }
    f.width = sim.X() - view.hero.x;
    return f;
}

TEST(BotSim, JumpsReachWhatTheStageDrawingsAreBuiltFor) {
    // The stage drawings' notes: one tap 183 high and 289 wide, a second tap about 345 high and 475 wide.
    const Flight one = Fly(0);
    EXPECT_TRUE(one.landed);
    EXPECT_NEAR(one.height, 183, 3);
    EXPECT_NEAR(one.width, 289, 25);
    const Flight two = Fly(5);
    EXPECT_TRUE(two.landed);
    EXPECT_NEAR(two.height, 345, 20);
    EXPECT_NEAR(two.width, 475, 40);
}

TEST(BotSim, WallsStopAndPitsAndEnemiesHurt) {
    XBotView wall = FlatFloor();
    for (int r = kFloorRow - 3; r < kFloorRow; ++r)
        wall.cells[static_cast<size_t>((r - wall.firstRow) * wall.cols + 42 - wall.firstCol)] = BotCell::Solid;
    CXBotSim walker(wall);
    bool blocked = false;
    for (int i = 0; i < 30; ++i) {
        walker.Step({false, true, false});
        blocked = blocked || walker.Blocked();
    }
    EXPECT_TRUE(blocked);
    EXPECT_LE(walker.X() + 35, 42 * kTile);  // its right side stays left of the wall

    XBotView pit = FlatFloor();
    for (int c = 41; c < 44; ++c)
        for (int r = kFloorRow; r < kFloorRow + 3; ++r)
            pit.cells[static_cast<size_t>((r - pit.firstRow) * pit.cols + c - pit.firstCol)] =
                r == kFloorRow + 2 ? BotCell::Pit : BotCell::Empty;
    CXBotSim faller(pit);
    BotOutcome outcome = BotOutcome::Running;
    for (int i = 0; i < 40 && outcome == BotOutcome::Running; ++i) outcome = faller.Step({false, true, false});
    EXPECT_EQ(outcome, BotOutcome::Hurt);

    XBotView enemy = FlatFloor();
    XBotEnemyView e;
    e.rect = {enemy.hero.x + 150, enemy.hero.y - 130, 70, 130, 0, 0};
    e.hp = 2;
    enemy.enemies.push_back(e);
    CXBotSim runner(enemy);
    outcome = BotOutcome::Running;
    for (int i = 0; i < 20 && outcome == BotOutcome::Running; ++i) outcome = runner.Step({false, true, false});
    EXPECT_EQ(outcome, BotOutcome::Hurt);
}

TEST(BotRecord, CountsFallsDeathsContinuesAndTheClear) {
    struct Frame {
        int gameOver, restart, continues;
        bool battle;
    };
    // A fall, a death with the continue offer, a continue bought (a new view), the clear.
    const Frame frames[] = {
        {0, 0, 3, true}, {0, 1, 3, true}, {0, 2, 3, true}, {0, 0, 3, true},  {2, 0, 3, true},
        {2, 0, 2, true}, {0, 0, 2, true}, {0, 0, 2, true}, {5, 0, 2, true},  {5, 0, 3, true},
        {5, 0, 3, true},
    };
    CXBotRecord record;
    int n = 100;
    for (const Frame& f : frames) {
        XBotView view;
        view.frame = n++;
        view.battle = f.battle;
        view.stage = 4;
        view.gameOver = f.gameOver;
        view.restart = f.restart;
        view.continues = f.continues;
        view.score = 10.0f * static_cast<float>(n);
        record.Observe(view);
    }
    ASSERT_EQ(record.Stages().size(), 1u);
    const XBotStageResult& r = record.Stages()[0];
    EXPECT_TRUE(record.Settled());
    EXPECT_TRUE(r.cleared);
    EXPECT_EQ(r.stage, 4);
    EXPECT_EQ(r.frames, 8);  // from the first battle frame to the clear
    EXPECT_EQ(r.falls, 1);
    EXPECT_EQ(r.deaths, 1);
    EXPECT_EQ(r.continues, 1);  // the clear gives the continues back: not a purchase
    EXPECT_EQ(CXBotRecord::Summary(r).rfind("bot: stage 4 cleared in 8 frames, 1 deaths, 1 falls, 1 continues", 0), 0u);

    // Leaving the battle without a clear settles the stage as lost.
    CXBotRecord lost;
    XBotView view;
    view.battle = true;
    lost.Observe(view);
    view.battle = false;
    lost.Observe(view);
    ASSERT_EQ(lost.Stages().size(), 1u);
    EXPECT_TRUE(lost.Settled());
    EXPECT_FALSE(lost.Stages()[0].cleared);
}

// A frame of one grey level, so that each thumbnail tells which frame it shows.
std::vector<unsigned char> Flat(int w, int h, unsigned char level) {
    std::vector<unsigned char> rgba(static_cast<size_t>(w * h * 4), level);
    return rgba;
}

TEST(BotSheet, SpreadsItsFramesOverTheWholeRunAndEndsWithTheLast) {
    constexpr int kW = 64, kH = 36;
    CXBotSheet sheet;
    constexpr unsigned kRun = 5000;
    for (unsigned f = 0; f < kRun; ++f)
        if (sheet.Wants(f)) sheet.Offer(f, kW, kH, Flat(kW, kH, static_cast<unsigned char>(f * 250 / kRun)));
    EXPECT_LE(sheet.Samples(), 2 * CXBotSheet::kColumns * CXBotSheet::kRows);
    sheet.Offer(kRun - 1, kW, kH, Flat(kW, kH, 255), true);
    int w = 0, h = 0;
    const std::vector<unsigned char> png = sheet.Compose(w, h);
    ASSERT_EQ(w, CXBotSheet::kColumns * CXBotSheet::kThumbWidth);
    ASSERT_EQ(h, CXBotSheet::kRows * CXBotSheet::kThumbHeight);
    // The grey of each place's centre grows from the run's start to its end; the last is the last frame.
    std::vector<int> levels;
    for (int k = 0; k < CXBotSheet::kColumns * CXBotSheet::kRows; ++k) {
        const int x = (k % CXBotSheet::kColumns) * CXBotSheet::kThumbWidth + CXBotSheet::kThumbWidth / 2;
        const int y = (k / CXBotSheet::kColumns) * CXBotSheet::kThumbHeight + CXBotSheet::kThumbHeight / 2;
        levels.push_back(png[(static_cast<size_t>(y) * w + x) * 4]);
    }
    EXPECT_EQ(levels.front(), 0);
    EXPECT_EQ(levels.back(), 255);
    EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end()));
    EXPECT_GT(levels[levels.size() - 2], 150);  // the samples reach far into the run
}

TEST(BotBrain, OnTheContinueOfferItPaysWhenTheGemsAllowElseLeaves) {
    const struct {
        const char* what;
        int gems, continues, popUp;
        float x, y;  // where it presses
    } cases[] = {
        {"first continue costs one gem", 1, 3, 0, 648, 525},
        {"exactly enough for the third", 3, 1, 0, 648, 525},
        {"one gem short: close the offer", 2, 1, 0, 916, 188},
        {"then confirm leaving", 0, 3, 2, 745, 472},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        XBotView view = FlatFloor();
        view.gameOver = 2;
        view.resultFrame = 50;
        view.resultDelay = 40;
        view.gems = c.gems;
        view.continues = c.continues;
        view.popUp = c.popUp;
        CXBotBrain brain;
        const std::vector<pf::ScriptEvent> down = brain.Decide(view);
        const auto began = std::find_if(down.begin(), down.end(),
                                        [](const pf::ScriptEvent& e) { return e.kind == pf::ScriptEvent::Began; });
        ASSERT_NE(began, down.end());
        EXPECT_EQ(began->x, c.x);
        EXPECT_EQ(began->y, c.y);
        // The finger lifts at the same place on the next frame.
        const std::vector<pf::ScriptEvent> up = brain.Decide(view);
        ASSERT_FALSE(up.empty());
        EXPECT_EQ(up.front().kind, pf::ScriptEvent::Ended);
        EXPECT_EQ(up.front().x, c.x);
    }
    // Before the reaction delay has passed nothing is pressed.
    XBotView early = FlatFloor();
    early.gameOver = 2;
    early.resultFrame = 40;
    early.resultDelay = 40;
    early.gems = 5;
    CXBotBrain brain;
    for (const pf::ScriptEvent& e : brain.Decide(early)) EXPECT_NE(e.kind, pf::ScriptEvent::Began);
}

// The keys held after the brain's answer to one view: -1 left, 1 right, 0 none.
int HeldSide(CXBotBrain& brain, const XBotView& view) {
    bool left = false, right = false;
    for (const pf::ScriptEvent& e : brain.Decide(view)) {
        const bool down = e.kind == pf::ScriptEvent::KeyDown;
        if (e.kind != pf::ScriptEvent::KeyDown && e.kind != pf::ScriptEvent::KeyUp) continue;
        if (e.key == pf::HostKey::Left) left = down;
        if (e.key == pf::HostKey::Right) right = down;
    }
    return right ? 1 : left ? -1 : 0;
}

TEST(BotBrain, AStrongEnemyIsShotFromTheWeaponsReachAndBackedAwayFromWhileItSwings) {
    // A boss-sized enemy to the right: 270 wide, its swing reaching 440 in
    // front of it and starting within 360. The hero's shots reach 300 in
    // front of it, so it hits the boss from up to 411 away (centre to
    // centre); walking out of a swing that starts as close as 299 takes
    // the 24 frames a wind-up leaves.
    const struct {
        const char* what;
        float distance;  // centre to centre
        int motion;
        bool bossFacesHero, heroFacesLeft;
        int held;
    } cases[] = {
        {"far: close in", 800, 1, true, false, 1},
        {"just out of reach: close in", 415, 1, true, false, 1},
        {"in reach, facing it: stand and shoot", 380, 1, true, false, 0},
        {"in reach, facing away: turn to it", 380, 1, true, true, 1},
        {"it swings at the hero: back away", 380, 10, true, false, -1},
        {"it swings the other way: keep shooting", 380, 10, false, false, 0},
        {"nearer than a wind-up allows: back away", 290, 1, true, false, -1},
        {"it is knocked back: back away all the same", 290, 7, true, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        XBotView view = FlatFloor();
        view.frame = 100;
        view.hero.facingLeft = c.heroFacesLeft;
        XBotRect shot;
        shot.width = 80;
        shot.height = 60;
        shot.left = c.heroFacesLeft ? view.hero.x - 300 : view.hero.x + 300 - shot.width;
        shot.top = view.hero.y - 100;
        view.heroShots.push_back(shot);
        XBotEnemyView boss;
        boss.hp = 90;
        boss.motion = c.motion;
        boss.facingLeft = c.bossFacesHero;
        boss.trigger = 360;
        boss.reach = 440;
        boss.rect.width = 270;
        boss.rect.height = 378;
        boss.rect.left = view.hero.x + c.distance - boss.rect.width / 2;
        boss.rect.top = view.hero.y - boss.rect.height;
        view.enemies.push_back(boss);
        CXBotBrain brain;
        EXPECT_EQ(HeldSide(brain, view), c.held);
    }
}

TEST(BotBrain, ADuelThatNoLongerHurtsTheEnemyIsGivenUpUntilItIsHurtOrTheRetryTimePassed) {
    // A strong enemy 550 to the right, well inside the 600 its shots are
    // seen to reach: the bot stands and shoots (no key held). Walking on
    // holds right.
    constexpr int kGiveUp = CXBotBrain::kDuelGiveUpSeconds * CXBotBrain::kFramesPerSecond;
    constexpr int kRetry = CXBotBrain::kDuelRetrySeconds * CXBotBrain::kFramesPerSecond;
    struct Check {
        int frame;  // counted from the first frame of the duel
        int held;
    };
    const struct {
        const char* what;
        int hurtEvery;  // frames between hits of its weapon, 0: never
        int hurtAt;     // one hit at this frame, 0: none
        std::vector<Check> checks;
    } cases[] = {
        {"never hurt: duels for the give-up time, then walks on, and takes it on again after the retry time",
         0, 0, {{kGiveUp - 1, 0}, {kGiveUp, 1}, {kGiveUp + kRetry - 1, 1}, {kGiveUp + kRetry, 0}}},
        {"hurt more often than the give-up time: keeps duelling", kGiveUp - 30, 0, {{kGiveUp, 0}, {3 * kGiveUp, 0}}},
        {"given up, then hurt by a shot in passing: duels again at once", 0, kGiveUp + 100,
         {{kGiveUp + 99, 1}, {kGiveUp + 100, 0}, {2 * kGiveUp + 99, 0}, {2 * kGiveUp + 100, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        XBotView view = FlatFloor();
        XBotRect shot;
        shot.width = 80;
        shot.height = 60;
        shot.left = view.hero.x + 600 - shot.width;
        shot.top = view.hero.y - 100;
        view.heroShots.push_back(shot);
        XBotEnemyView foe;
        foe.id = 31;
        foe.rect = {view.hero.x + 550 - 35, view.hero.y - 130, 70, 130, 0, 0};
        view.enemies.push_back(foe);
        CXBotBrain brain;
        bool left = false, right = false;
        size_t next = 0;
        for (int f = 0; next < c.checks.size(); ++f) {
            view.frame = 100 + f;
            view.enemies[0].hp = 40.0f - (c.hurtEvery ? static_cast<float>(f / c.hurtEvery) : 0.0f) -
                                 (c.hurtAt && f >= c.hurtAt ? 1.0f : 0.0f);
            for (const pf::ScriptEvent& e : brain.Decide(view)) {
                const bool down = e.kind == pf::ScriptEvent::KeyDown;
                if (e.kind != pf::ScriptEvent::KeyDown && e.kind != pf::ScriptEvent::KeyUp) continue;
                if (e.key == pf::HostKey::Left) left = down;
                if (e.key == pf::HostKey::Right) right = down;
            }
            if (f != c.checks[next].frame) continue;
            EXPECT_EQ(right ? 1 : left ? -1 : 0, c.checks[next].held) << "frame " << f;
            ++next;
        }
    }
}

}  // namespace
