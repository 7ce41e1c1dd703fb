// The built-in player's gunnery: it reads the fight and decides where the
// pointer goes and which buttons it holds. It reads the game state but never
// writes it, and it draws nothing from the run's random generator, so the
// same fight always gets the same orders.
#pragma once

#include <cstdint>

namespace voq {
struct Run;
}

namespace voq::autoplay {

// What the gunner wants for the coming frame. The cell is where the game's
// pointer cell (MouseX, MouseY) should be: shots fly toward its top-left.
struct GunnerOrders {
  int32_t CellX, CellY;
  bool Fire;  // hold the left button
  bool Heb;   // press the right button
};

// Safety first: every enemy that would reach the base is brought down in time,
// in the order of their arrival; the spare shots finish enemies in the lowest
// band, where the layer bonus pays sixteen times, soften the tough ones, keep
// the combo alive and otherwise rest so the HEB charges. The HEB goes into a
// crowd low on the field, or wherever the shots alone could not keep up.
GunnerOrders PlanGunnery(const Run& run);

}  // namespace voq::autoplay
