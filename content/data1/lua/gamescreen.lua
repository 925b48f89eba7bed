-- The game screen around the map: the map view element the game draws
-- into, and the panel along the bottom that holds the minimap, the info
-- panel and the command panel.  The game sizes it through
-- FROMKQ_SETGAMEWINDOW when a mission starts; going back to the menu hides it.

GameScreenUi = {panel_h = 160, film_h = 60}

local function build_game_screen()
  local s = Ui_Screen(desktop, 0)
  GameScreenUi.element = s
  panx_set(s, PROP_NOMOUSEEVT, false)
  -- The map view: the game puts its picture here and takes its mouse events.
  local view = Ui_Box(TYPE_ELEMENT, s, 0, 0, ScrWidth, ScrHeight - GameScreenUi.panel_h, 0, 0, 0, 255)
  GameScreenUi.view = view
  -- The film strips over the top and the bottom of the map view: the game
  -- shows them before the first tick and while the interface is hidden.
  local film_h = GameScreenUi.film_h
  GameScreenUi.films = {
    Ui_Box(TYPE_ELEMENT, s, 0, 0, ScrWidth, film_h, 0, 0, 0, 255),
    Ui_Box(TYPE_ELEMENT, s, 0, ScrHeight - GameScreenUi.panel_h - film_h, ScrWidth, film_h, 0, 0, 0, 255),
  }
  for _, f in ipairs(GameScreenUi.films) do
    panx_set(f, PROP_NOMOUSEEVT, true)
    panx_set(f, PROP_VISIBLE, false)
  end
  KQ_FILM_SET(GameScreenUi.films[1], GameScreenUi.films[2])
  -- The label the game shows while the player has paused the game, below
  -- the face boxes along the top of the view.
  local paused = Ui_Label(s, 0, 190, ScrWidth, 40, localization(2045))
  panx_set(paused, PROP_HALIGN, ALIGN_MIDDLE)
  panx_set(paused, PROP_VISIBLE, false)
  GameScreenUi.paused = paused
  KQ_SETPAUSELABEL(paused)
  -- The speaker's face and words of a dialogue over the bottom left of the
  -- map view; the game fills and shows them while someone speaks.
  local say_y = ScrHeight - GameScreenUi.panel_h - 150
  local face = Ui_Box(TYPE_ELEMENT, s, 8, say_y, 80, 100, 255, 255, 255, 255)
  panx_set(face, PROP_NOMOUSEEVT, true)
  panx_set(face, PROP_VISIBLE, false)
  local say = Ui_Label(s, 96, say_y, ScrWidth - 300, 100, "")
  panx_set(say, PROP_WORDWRAP, true)
  panx_set(say, PROP_COL1, 0, 0, 0, 140)
  panx_set(say, PROP_VISIBLE, false)
  GameScreenUi.face, GameScreenUi.say = face, say
  KQ_XICHT_SET(face, say)
  -- The panel along the bottom.
  local panel = Ui_Box(TYPE_ELEMENT, s, 0, ScrHeight - GameScreenUi.panel_h, ScrWidth, GameScreenUi.panel_h,
                       28, 34, 40, 255)
  panx_set(panel, PROP_BEVEL, true)
  panx_set(panel, PROP_BEVEL_COL1, 80, 80, 80, 255)
  panx_set(panel, PROP_BEVEL_COL2, 10, 10, 10, 255)
  GameScreenUi.panel = panel
  local h = GameScreenUi.panel_h - 16
  GameScreenUi.minimap_area = Ui_Box(TYPE_ELEMENT, panel, 8, 8, h, h, 12, 16, 20, 255)
  -- The minimap: the game centres its picture in the area and keeps the
  -- four marks of the view's corners over it; a press on it moves the view
  -- there (left button) or gives the map view that click.
  local image = Ui_Box(TYPE_ELEMENT, GameScreenUi.minimap_area, 0, 0, h, h, 255, 255, 255, 255)
  panx_setcallback(image, CALLBACK_MOUSEDOWN, "Minimap_Press(%x, %y, %b);")
  local corners = {}
  for i = 1, 4 do
    corners[i] = Ui_Box(TYPE_ELEMENT, image, 0, 0, 6, 6, 255, 255, 255, 220)
    panx_set(corners[i], PROP_NOMOUSEEVT, true)
    panx_set(corners[i], PROP_VISIBLE, false)
  end
  GameScreenUi.minimap_image = image
  KQ_MINIMAP_SET(GameScreenUi.minimap_area, image, corners[1], corners[2], corners[3], corners[4])
  GameScreenUi.command_area = Ui_Box(TYPE_ELEMENT, panel, ScrWidth - 8 - 3 * 48 - 16, 8, 3 * 48 + 16, h,
                                     12, 16, 20, 255)
  CommPanel_Build(GameScreenUi.command_area, 22, math.floor((h - 3 * 36 - 8) / 2))
  local info_x = 16 + h
  GameScreenUi.info_area = Ui_Box(TYPE_ELEMENT, panel, info_x, 8, ScrWidth - info_x - 3 * 48 - 40, h,
                                  12, 16, 20, 255)
  -- The hint bar above the panel: the game slides the hint pictures along
  -- it from the right; only the pictures take the pointer.
  local bar = Ui_Box(TYPE_ELEMENT, s, 0, ScrHeight - GameScreenUi.panel_h - 36, ScrWidth, 34, 0, 0, 0, 0)
  panx_set(bar, PROP_NOMOUSEEVTTHIS, true)
  GameScreenUi.hintbar = bar
  KQ_HINTBAR_SET(bar)
  GameScreenUi.menu_button = Ui_Button(s, ScrWidth - 184, 4, localization(2023), "KQ_TOOLBARBUTTON(1);", 180)
  panx_set(GameScreenUi.menu_button, PROP_H, 28)
  panx_set(s, PROP_VISIBLE, false)
end

-- A press on the minimap picture in the game's minimap pixels: a picture
-- larger than its area is shown shrunk to it.
function Minimap_Press(x, y, button)
  local image = GameScreenUi.minimap_image
  local w, h = panx_get(image, PROP_W), panx_get(image, PROP_H)
  local r = KQ_MAP_RECT()
  local size = KQ_MAPTOMINIMAPXY(r.X + r.W, r.Y + r.H)
  if w > 0 and size.X > 0 then x = math.floor(x * size.X / w + 0.5) end
  if h > 0 and size.Y > 0 then y = math.floor(y * size.Y / h + 0.5) end
  KQ_MINIMAP_CLICK(x, y, button)
end

-- The game window takes the screen's w by h; the map view fills it above
-- the panel, and the game draws into it from now on.
function FROMKQ_SETGAMEWINDOW(w, h, top)
  IngameState.gamewindow = {w, h, top}
  local s = GameScreenUi.element
  panx_set(s, PROP_W, w)
  panx_set(s, PROP_H, h)
  panx_set(GameScreenUi.view, PROP_W, w)
  panx_set(GameScreenUi.view, PROP_H, h - GameScreenUi.panel_h)
  panx_set(GameScreenUi.hintbar, PROP_Y, h - GameScreenUi.panel_h - 36)
  panx_set(GameScreenUi.hintbar, PROP_W, w)
  local view_h = h - GameScreenUi.panel_h
  for i, f in ipairs(GameScreenUi.films) do
    panx_set(f, PROP_W, w)
    if i == 2 then panx_set(f, PROP_Y, view_h - GameScreenUi.film_h) end
  end
  panx_set(GameScreenUi.paused, PROP_W, w)
  panx_set(GameScreenUi.face, PROP_Y, view_h - 150)
  panx_set(GameScreenUi.say, PROP_Y, view_h - 150)
  panx_set(GameScreenUi.say, PROP_W, w - 300)
  KQ_GAMEWINDOW_SET(GameScreenUi.view)
  GameScreen_Show(true)
end

function GameScreen_Show(shown)
  local s = GameScreenUi.element
  if not s then return end
  panx_set(s, PROP_VISIBLE, shown)
  if shown then
    Ui_MenuMusic(false)
    setVisible(menu, false)
    panx_sendtoback(s)
  end
end

function GameScreen_Shown()
  return GameScreenUi.element ~= nil and panx_get(GameScreenUi.element, PROP_VISIBLE)
end

function GameScreen_Build()
  build_game_screen()
end
