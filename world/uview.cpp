/*
 * The current view pointer is never null, because a null argument selects null_view.
 */
#include "world/uview.h"

namespace world {

namespace {
GameView null_view;
GameView* current_view = &null_view;
}  // namespace

GameView& view() { return *current_view; }

void set_view(GameView* v) { current_view = v ? v : &null_view; }

}  // namespace world
