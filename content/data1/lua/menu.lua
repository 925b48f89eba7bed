-- The main menu: a dark screen with the game's title and two buttons.
-- Built at every start of the interface; FROMKQ_DOLOGOS shows it.

MainMenu = {}

function set_Colour(id, prop, c)
  panx_set(id, prop, c.red, c.green, c.blue, c.alpha)
end

local function make_button(parent, x, y, caption, click)
  local b = panx_create(TYPE_LABEL, parent)
  panx_set(b, PROP_X, x)
  panx_set(b, PROP_Y, y)
  panx_set(b, PROP_W, 240)
  panx_set(b, PROP_H, 40)
  panx_set(b, PROP_FONT_NAME, default_font)
  panx_set(b, PROP_TEXT, caption)
  panx_set(b, PROP_HALIGN, ALIGN_MIDDLE)
  panx_set(b, PROP_VALIGN, ALIGN_MIDDLE)
  panx_set(b, PROP_COL1, 45, 45, 45, 255)
  panx_set(b, PROP_FONT_COL, 220, 220, 220, 255)
  panx_set(b, PROP_FONT_COL_OVER, 255, 255, 255, 255)
  panx_set(b, PROP_BEVEL, true)
  panx_set(b, PROP_BEVEL_COL1, 62, 62, 62, 255)
  panx_set(b, PROP_BEVEL_COL2, 22, 22, 22, 255)
  panx_setcallback(b, CALLBACK_MOUSECLICK, click)
  return b
end

function Init()
  local root = panx_create(TYPE_ELEMENT, desktop)
  MainMenu.root = root
  panx_set(root, PROP_W, ScrWidth)
  panx_set(root, PROP_H, ScrHeight)
  panx_set(root, PROP_ANCHOR, true, true, true, true)
  panx_set(root, PROP_COL1, 16, 20, 24, 255)

  local title = panx_create(TYPE_LABEL, root)
  MainMenu.title = title
  panx_set(title, PROP_Y, ScrHeight / 4)
  panx_set(title, PROP_W, ScrWidth)
  panx_set(title, PROP_H, 60)
  panx_set(title, PROP_ANCHOR, true, true, true, false)
  panx_set(title, PROP_FONT_NAME, default_font)
  panx_set(title, PROP_FONT_SCALE, 2)
  panx_set(title, PROP_TEXT, "ZARN")
  panx_set(title, PROP_HALIGN, ALIGN_MIDDLE)
  panx_set(title, PROP_FONT_COL, 230, 200, 120, 255)
  panx_set(title, PROP_COL1, 0, 0, 0, 0)

  local x = Int((ScrWidth - 240) / 2)
  local y = Int(ScrHeight / 2)
  MainMenu.restart = make_button(root, x, y, "Reload interface", "PANX_Restart_Menu();")
  MainMenu.quit = make_button(root, x, y + 60, "Quit", "panx_debug(1);")
  panx_set(root, PROP_VISIBLE, false)
end

function PANX_Restart_Menu()
  panx_debug(0)
end

function FROMKQ_DOLOGOS()
  panx_set(MainMenu.root, PROP_VISIBLE, true)
end

function FROMKQ_PANX_RESTART()
end
