/*
 * Hands out shared constant brushes, each built on first use; callers get a pointer they must not
 * delete.
 */
#include "win/Message.h"

namespace win {

const Brush* Brush::Hollow() {
  static const Brush hollow;
  return &hollow;
}

const Brush* Brush::White() {
  static const Brush white(gfx::Colour::FromGdi(0xFFFFFF));
  return &white;
}

const Brush* Brush::Black() {
  static const Brush black(gfx::Colour::FromGdi(0x000000));
  return &black;
}

}  // namespace win
