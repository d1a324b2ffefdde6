#pragma once

#include <cstdint>
#include <vector>

// What the bot sees of a battle: a copy taken from the registry's doors
// before each frame. The bot decides from this copy only; nothing in it
// points back into the world, so it cannot change the game.

// A map cell as the bot cares about it.
enum class BotCell : std::uint8_t {
    Empty,
    Solid,      // walls and floors
    Platform,   // one-way: stood on from above only
    SlopeUp,    // rises to the right
    SlopeDown,  // rises to the left
    Burning,    // solid, hurts on contact
    Spiked,     // solid, hurts when bumped from below
    Pit,        // falling in costs a life
    Goal,       // touching it clears the stage
};

// What a box does to a character touching it.
enum class BotBox : std::uint8_t {
    Solid,
    OneWay,     // stood on from above only
    Moving,     // a moving platform
    Spring,     // a hop onto it throws the hero high
    Bounce,
    Hazard,     // hurts on contact, not solid
    HurtsOnTop, // solid, hurts the character landing on it
    Breakable,  // solid, breaks under landings
    Passable,   // conveyors, ice sheets, mud, the exit door
};

// A rectangle in world units (x right, y down), with its velocity of the last frame.
struct XBotRect {
    float left = 0, top = 0, width = 0, height = 0;
    float vx = 0, vy = 0;
    float right() const { return left + width; }
    float bottom() const { return top + height; }
};

struct XBotBoxView {
    XBotRect rect;
    BotBox kind = BotBox::Solid;
    int id = 0;  // object id
};

struct XBotEnemyView {
    XBotRect rect;
    float hp = 0;
    int id = 0;  // object id: the kind of enemy
    int motion = 0;
    bool facingLeft = false;
    float trigger = 0;  // the farthest distance from the hero at which one of its attacks may start
    float reach = 0;    // how far in front of its position its attack boxes reach, world units
};

struct XBotHeroView {
    bool present = false;
    float x = 0, y = 0;     // the middle of its feet
    float width = 0, height = 0;
    float vx = 0, vy = 0;
    int motion = 0;
    bool facingLeft = false;  // its weapon fires the way it faces
    float hp = 0, maxHp = 0;
    float speed = 0;        // walking speed, units a frame
    float jumpUp = 0;       // rise angle in degrees, 0 when not rising
    float jumpDown = 0;     // fall angle in degrees, 0 when not falling
    float jumpDirX = 0;     // sideways steering in the air, -1 to 1
    int doubleJump = 0;     // a second jump is pending
    int doubleJumped = 0;   // the second jump of this jump is used
    float jumpStepFix = 0;  // set by springs and bounce pads
    bool riding = false;    // on a moving platform
    bool onGround() const { return jumpUp == 0 && jumpDown == 0; }
};

struct XBotView {
    static constexpr int kCellsBehind = 6;  // the cell window around the hero's cell
    static constexpr int kCellsAhead = 16;
    static constexpr int kCellsAbove = 12;
    static constexpr int kCellsBelow = 10;

    bool battle = false;  // the battle view is running
    int frame = 0;        // the host's frame number
    int stage = 0;        // 0-based
    int playing = 0;
    int gameOver = 0;     // the stage manager's game-over type
    int restart = 0;      // counts while the hero comes back from a pit
    int resultFrame = 0;  // frames since the game-over type was set
    int resultDelay = 0;
    int popUp = 0;        // the HUD's open confirmation popup
    int paused = 0;
    int continues = 0;    // continues left in this run
    int gems = 0;
    float score = 0, gold = 0;
    float cameraX = 0, cameraY = 0;  // world point at the screen's top-left

    XBotHeroView hero;

    float tile = 54.0f;  // cell size, world units
    int firstCol = 0, firstRow = 0, cols = 0, rows = 0;  // the window of `cells`
    int mapCols = 0, mapRows = 0;
    std::vector<BotCell> cells;  // rows x cols, top row first

    std::vector<XBotBoxView> boxes;
    std::vector<XBotEnemyView> enemies;
    std::vector<XBotRect> shots;  // enemy shots
    std::vector<XBotRect> heroShots;  // the hero's own, to judge how far its weapon reaches

    // The cell at map (col, row); outside the window: Empty, below the map: Pit.
    BotCell At(int col, int row) const;
    int ColOf(float x) const;
    int RowOf(float y) const;
};

// Fills `view` from the doors (the camera's target is the hero). Outside a
// battle only `battle` (false) and `frame` are set.
void FillBotView(XBotView& view, int frame);
