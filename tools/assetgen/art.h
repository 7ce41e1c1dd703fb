// Every picture of the sprite sheet, each drawn upright at the size of its
// rectangle. Ship pictures are opaque art on pure black (transparent); effect
// pictures are light on pure black, made to be added to the playfield.
#pragma once

#include "assetgen/image.h"

namespace voq::assetgen {

// Enemy kinds 1..11 (sheet entries 5..15), all heading down the screen.
Image DrawEnemy(int kind);
// The boss (entry 16), 96x96.
Image DrawBoss();
// The player's shot in rotation 0..3 (entries 1..4).
Image DrawShot(int rotation);

Image DrawHitSpark(int frame);       // entries 17..20
Image DrawFireExplosion(int frame);  // entries 21..26
Image DrawWarpRing(int frame);       // entries 27..38
Image DrawSoftBall();                // entry 39
Image DrawHebRings(int frame);       // entries 40, 41
Image DrawLogoLetter(int letter);    // entries 42..44: 0 "V", 1 "O", 2 "Q"
Image DrawGlow(int set, int frame);  // entries 45..50 (set 0) and 51..56 (set 1)

}  // namespace voq::assetgen
