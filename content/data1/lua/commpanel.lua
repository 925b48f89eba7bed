-- The command panel: nine sprite-map button pairs, three rows of three
-- cells of 36 by 36, handed to the game with KQ_COMMBUTTON_SETUP.  The game
-- fills them for the commanded unit from interface\CommButtons.dat: the
-- picture of each cell (interface\commbuttons.png), its hint, its state and
-- its shortcut key; a click goes straight to the game.

CommPanel = {cells = {}}

local CELL = 36

-- Makes the panel under `parent` (the game screen's command area) with its
-- top left corner at x, y.
function CommPanel_Build(parent, x, y)
  local panel = Ui_Box(TYPE_ELEMENT, parent, x, y, 3 * CELL + 8, 3 * CELL + 8, 20, 20, 20, 200)
  for i = 0, 8 do
    local cell = panx_create(TYPE_SPRITEMAPBUTTONS, panel)
    panx_set(cell, PROP_X, 4 + (i % 3) * CELL)
    panx_set(cell, PROP_Y, 4 + math.floor(i / 3) * CELL)
    panx_set(cell, PROP_W, CELL)
    panx_set(cell, PROP_H, CELL)
    panx_set(cell, PROP_TEXTURE, "commbuttons.png")
    panx_set(cell, PROP_VISIBLE, false)
    CommPanel.cells[i] = cell
    KQ_COMMBUTTON_SETUP(i, cell)
  end
  CommPanel.element = panel
  return panel
end
