#pragma once

class CXGameServer;

// The player's data as the shop takes it from the save.
namespace CXRenderShopSave {

// Values a damaged or edited save may hold that the shop cannot show or
// sell against (a level above the top, a hero or pet that does not exist,
// negative money) are set to a defined value, each with one log line, and
// the corrected value is saved through the game server.
void CheckUserInfo(CXGameServer& server);

}  // namespace CXRenderShopSave
