#include "world/CXPlayer.h"

// Ground, blocks and boxes under and beside a character.

// Ground, blocks and boxes come with the character behaviour.
void CXPlayer::OnCollide() {}
