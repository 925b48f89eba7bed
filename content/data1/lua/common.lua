-- Helpers shared by every screen of the interface and the globals the
-- game's own Lua texts call: colours, visibility, one-shot timers, the
-- floating hint, error texts, the credits roll and the face comparators.
-- The element builders (Ui_*) keep the screens in one look.

-- Language texts come from the game; a host without them shows the numbers.
if not localization then
  function localization(n) return tostring(n) end
end

function set_Colour(id, prop, c)
  panx_set(id, prop, c.red, c.green, c.blue, c.alpha)
end

-- Shows or hides an element (the game's "setVisible(menu,false);").
function setVisible(id, visible)
  if id then panx_set(id, PROP_VISIBLE, visible and true or false) end
end

function setVisibleID(id, visible) setVisible(id, visible) end

function setEnabledID(id, enabled)
  if id then panx_set(id, PROP_ENABLED, enabled and true or false) end
end

-- ---- The interface's own log ----------------------------------------------------------------

-- The last lines the interface noted (calls of screens it does not draw).
InterfaceLog = {}

function Log(text)
  InterfaceLog[#InterfaceLog + 1] = tostring(text)
  if #InterfaceLog > 200 then table.remove(InterfaceLog, 1) end
end

-- ---- One-shot timers ------------------------------------------------------------------------

Timers = {}

-- Runs the Lua text (or function) once, `delay` seconds from now.
function AddSingleUseTimer(delay, action)
  Timers[#Timers + 1] = {left = delay, action = action}
end

-- Every Lua tick: the timers that have run out fire, in the order added;
-- a timer added by a firing one waits for the next tick.
function Timers_Tick(frametime)
  local due, keep = {}, {}
  for _, t in ipairs(Timers) do
    t.left = t.left - frametime
    if t.left <= 0 then due[#due + 1] = t else keep[#keep + 1] = t end
  end
  Timers = keep
  for _, t in ipairs(due) do
    if type(t.action) == "function" then t.action() else runstring(t.action) end
  end
end

-- ---- Element builders ---------------------------------------------------------------------

-- An element of type `kind` at x, y of w by h, filled with the colour r, g, b, a.
function Ui_Box(kind, parent, x, y, w, h, r, g, b, a)
  local e = panx_create(kind, parent)
  panx_set(e, PROP_X, x)
  panx_set(e, PROP_Y, y)
  panx_set(e, PROP_W, w)
  panx_set(e, PROP_H, h)
  panx_set(e, PROP_COL1, r, g, b, a)
  return e
end

-- A label showing `caption` in the default font and the colour r, g, b.
local function text_box(parent, x, y, w, h, caption, r, g, b)
  local l = Ui_Box(TYPE_LABEL, parent, x, y, w, h, 0, 0, 0, 0)
  panx_set(l, PROP_FONT_NAME, default_font)
  panx_set(l, PROP_TEXT, caption)
  panx_set(l, PROP_FONT_COL, r, g, b, 255)
  return l
end

function Ui_Label(parent, x, y, w, h, caption)
  local l = text_box(parent, x, y, w, h, caption, 220, 220, 220)
  panx_set(l, PROP_VALIGN, ALIGN_MIDDLE)
  panx_set(l, PROP_NOMOUSEEVT, true)
  return l
end

-- ---- Sounds of the interface -------------------------------------------------------------

-- The buttons' click and the menus' music play through the interface's
-- OpenAL player (volume group 0 music, 1 effects), loaded once.
UiSound = {}

local function loaded(id) return id ~= nil and id ~= -1 and id ~= "-1" end

function Ui_Click()
  if UiSound.click == nil then UiSound.click = KQ_OAL_LOAD("Effects\\Interface\\click.wav", false, false, "", 1) end
  if loaded(UiSound.click) then KQ_OAL_PLAY(UiSound.click) end
end

-- The menus' music (the game's music system plays it) on or off.
function Ui_MenuMusic(on)
  if UiSound.music ~= on then
    UiSound.music = on
    KQ_menumusic(on)
  end
end

-- Everything the player holds goes before the interface is built anew.
function Ui_FreeSounds()
  Ui_MenuMusic(false)
  if loaded(UiSound.click) then KQ_OAL_FREE(UiSound.click) end
  UiSound.click = nil
end

-- A bevelled button running the Lua text `click` after its click sound.
function Ui_Button(parent, x, y, caption, click, w)
  local b = text_box(parent, x, y, w or 240, 40, caption, 220, 220, 220)
  panx_set(b, PROP_HALIGN, ALIGN_MIDDLE)
  panx_set(b, PROP_VALIGN, ALIGN_MIDDLE)
  panx_set(b, PROP_COL1, 45, 45, 45, 255)
  panx_set(b, PROP_FONT_COL_OVER, 255, 255, 255, 255)
  panx_set(b, PROP_BEVEL, true)
  panx_set(b, PROP_BEVEL_COL1, 62, 62, 62, 255)
  panx_set(b, PROP_BEVEL_COL2, 22, 22, 22, 255)
  panx_setcallback(b, CALLBACK_MOUSECLICK, "Ui_Click();" .. click)
  return b
end

-- A full-screen transparent page.
function Ui_Page(parent)
  return Ui_Screen(parent, 0)
end

-- A full-screen element filled with black of opacity `alpha`.
function Ui_Screen(parent, alpha)
  local p = Ui_Box(TYPE_ELEMENT, parent, 0, 0, ScrWidth, ScrHeight, 0, 0, 0, alpha)
  panx_set(p, PROP_ANCHOR, true, true, true, true)
  return p
end

function Ui_Title(parent, y, caption)
  local title = text_box(parent, 0, y, ScrWidth, 60, caption, 230, 200, 120)
  panx_set(title, PROP_ANCHOR, true, true, true, false)
  panx_set(title, PROP_FONT_SCALE, 2)
  panx_set(title, PROP_HALIGN, ALIGN_MIDDLE)
  panx_set(title, PROP_NOMOUSEEVT, true)
  return title
end

-- A framed window of w by h in the middle of the screen, over everything.
function Ui_Window(w, h, caption)
  local win = panx_create(TYPE_ELEMENT, desktop)
  panx_set(win, PROP_X, Int((ScrWidth - w) / 2))
  panx_set(win, PROP_Y, Int((ScrHeight - h) / 2))
  panx_set(win, PROP_W, w)
  panx_set(win, PROP_H, h)
  panx_set(win, PROP_COL1, 28, 34, 40, 240)
  panx_set(win, PROP_BEVEL, true)
  panx_set(win, PROP_BEVEL_COL1, 80, 80, 80, 255)
  panx_set(win, PROP_BEVEL_COL2, 10, 10, 10, 255)
  local title = Ui_Label(win, 0, 8, w, 32, caption)
  panx_set(title, PROP_HALIGN, ALIGN_MIDDLE)
  panx_set(title, PROP_FONT_COL, 230, 200, 120, 255)
  panx_bringtofront(win)
  return win
end

-- A one-line text field.
function Ui_Edit(parent, x, y, w, text)
  local e = panx_create(TYPE_EDIT, parent)
  panx_set(e, PROP_X, x)
  panx_set(e, PROP_Y, y)
  panx_set(e, PROP_W, w)
  panx_set(e, PROP_H, 32)
  panx_set(e, PROP_FONT_NAME, default_font)
  panx_set(e, PROP_TEXT, text or "")
  panx_set(e, PROP_FONT_COL, 240, 240, 240, 255)
  panx_set(e, PROP_COL1, 12, 12, 12, 255)
  return e
end

-- ---- Windows the game waits for -------------------------------------------------------------

-- The open windows of the game's placeholder forms, by form id.
FormWindows = {}

-- Closes the window of form `formid` and ends the game's wait with `result`.
function FormWindow_Close(formid, result)
  KQ_FORM_CLOSE(formid, result)
end

-- The window goes when the game closes its form, whoever asked.
function FormWindow_Drop(formid)
  local win = FormWindows[formid]
  if win then
    FormWindows[formid] = nil
    panx_delete(win)
  end
end

function FROMKQ_CLOSEFORM(formid) FormWindow_Drop(formid) end
function FROMKQ_CLOSEFORM_NORMAL(formid) FormWindow_Drop(formid) end

-- A window for form `formid` with text lines and one button per answer
-- {caption, result}, stacked below them.
function FormWindow_Open(formid, caption, lines, answers)
  FormWindow_Drop(formid)
  local h = 60 + 28 * #lines + 50 * #answers
  -- Wide enough for the longest line (about 10 pixels a character).
  local longest = 0
  for _, text in ipairs(lines) do longest = math.max(longest, #tostring(text)) end
  local w = math.max(480, math.min(ScrWidth - 40, 40 + 10 * longest))
  local win = Ui_Window(w, h, caption)
  FormWindows[formid] = win
  for i, text in ipairs(lines) do
    local l = Ui_Label(win, 20, 20 + 28 * i, w - 40, 26, text)
    panx_set(l, PROP_HALIGN, ALIGN_MIDDLE)
  end
  local y = 60 + 28 * #lines
  for i, a in ipairs(answers) do
    Ui_Button(win, Int((w - 320) / 2), y + (i - 1) * 50, a[1], "FormWindow_Close(" .. formid .. "," .. a[2] .. ");", 320)
  end
  return win
end

-- ---- Errors ---------------------------------------------------------------------------------

-- An operating-system error of the game (a profile folder that could not
-- be made or renamed) shown in a window with OK.
function Err(text)
  Log("Err: " .. tostring(text))
  if ErrWindow then panx_delete(ErrWindow) end
  ErrWindow = Ui_Window(480, 150, localization(2031))
  local l = Ui_Label(ErrWindow, 20, 48, 440, 30, tostring(text))
  panx_set(l, PROP_HALIGN, ALIGN_MIDDLE)
  Ui_Button(ErrWindow, 120, 96, localization(485), "Err_Close();")
end

function Err_Close()
  if ErrWindow then panx_delete(ErrWindow) end
  ErrWindow = nil
end

-- ---- The floating hint ----------------------------------------------------------------------

floating_hint = nil
HINT_Element = nil

-- The element of one hint of the game: a small picture on the hint bar
-- (the desktop's right edge before there is one) that the game moves.
function MakeHint(picture)
  local bar = GameScreenUi and GameScreenUi.hintbar
  local h = panx_create(TYPE_ELEMENT, bar or desktop)
  panx_set(h, PROP_X, bar and panx_get(bar, PROP_W) - 20 or ScrWidth - 60)
  panx_set(h, PROP_Y, bar and 1 or ScrHeight / 2)
  panx_set(h, PROP_W, 32)
  panx_set(h, PROP_H, 32)
  panx_set(h, PROP_TEXTURE, "hints\\" .. picture)
  HINT_Element = h
  return h
end

-- The text beside the pointer of a hint (FROMKQ_INGAME_HINT).
function FloatingHint_Show(text)
  if not floating_hint then
    floating_hint = Ui_Label(desktop, 0, 0, 320, 28, "")
    panx_set(floating_hint, PROP_COL1, 0, 0, 0, 200)
  end
  panx_set(floating_hint, PROP_TEXT, text)
  panx_set(floating_hint, PROP_X, Int((ScrWidth - 320) / 2))
  panx_set(floating_hint, PROP_Y, ScrHeight - 120)
  panx_set(floating_hint, PROP_VISIBLE, true)
  panx_bringtofront(floating_hint)
end

-- The hint of the element under the pointer (PANX asks for it when the
-- pointer rests on an element with a hint): a box of its lines beside the
-- pointer, kept on the screen.
element_hint = nil

function DoFloatingHint(text, x, y)
  text = string.gsub(tostring(text or ""), "\r\n?", "\n")
  if text == "" then return HideFloatingHint() end
  local lines, longest = 0, 0
  for line in string.gmatch(text .. "\n", "([^\n]*)\n") do
    lines = lines + 1
    longest = math.max(longest, #line)
  end
  local w = math.min(ScrWidth - 20, 20 + 14 * longest)
  local h = 8 + 30 * lines
  if not element_hint then
    element_hint = Ui_Label(desktop, 0, 0, w, h, "")
    panx_set(element_hint, PROP_COL1, 0, 0, 0, 220)
    panx_set(element_hint, PROP_NOMOUSEEVT, true)
    panx_set(element_hint, PROP_VALIGN, ALIGN_TOP)
  end
  panx_set(element_hint, PROP_TEXT, text)
  panx_set(element_hint, PROP_W, w)
  panx_set(element_hint, PROP_H, h)
  panx_set(element_hint, PROP_X, math.max(0, math.min(ScrWidth - w, (x or 0) - w)))
  panx_set(element_hint, PROP_Y, math.max(0, math.min(ScrHeight - h, (y or 0) - h - 8)))
  panx_set(element_hint, PROP_VISIBLE, true)
  panx_bringtofront(element_hint)
end

function HideFloatingHint()
  if element_hint then panx_set(element_hint, PROP_VISIBLE, false) end
end

-- ---- The credits roll -----------------------------------------------------------------------

-- The game reads the credits file into the element given to
-- KQ_loadcredits; each line arrives as one of these calls.
Credits = {element = nil, top = 0, y = 0, lines = {}}  -- top, y: the roll's first and next line

function ClearCredits()
  Credits.top, Credits.y = 20, 20
  Credits.lines = {}
end

function AddCreditSpace()
  Credits.y = Credits.y + 24
end

function AddCredit(text)
  if not Credits.element then return end
  local l = Ui_Label(Credits.element, 0, Credits.y, ScrWidth - 80, 30, text)
  panx_set(l, PROP_HALIGN, ALIGN_MIDDLE)
  Credits.lines[#Credits.lines + 1] = l
  Credits.y = Credits.y + 30
end

-- A line of the file's own kind (":C>"): shown as a heading.
function AddCreditCustom(text)
  if not Credits.element then return end
  local l = Ui_Label(Credits.element, 0, Credits.y, ScrWidth - 80, 36, text)
  panx_set(l, PROP_HALIGN, ALIGN_MIDDLE)
  panx_set(l, PROP_FONT_COL, 230, 200, 120, 255)
  Credits.lines[#Credits.lines + 1] = l
  Credits.y = Credits.y + 36
end

-- A picture at x from the left (from the right when `right`), `offset`
-- below the roll's current line; the roll goes on `height` further down.
function AddCreditImageOffset(file, x, y, right, offset, height)
  if not Credits.element then return end
  local p = panx_create(TYPE_ELEMENT, Credits.element)
  panx_set(p, PROP_AUTOSIZE, true)
  panx_set(p, PROP_TEXTURE, file)
  panx_set(p, PROP_NOMOUSEEVT, true)
  if right then
    panx_set(p, PROP_X, panx_get(Credits.element, PROP_W) - x - panx_get(p, PROP_W))
  else
    panx_set(p, PROP_X, x)
  end
  panx_set(p, PROP_Y, Credits.y + offset)
  Credits.lines[#Credits.lines + 1] = p
  Credits.y = Credits.y + height
end

-- A picture at x, y of the roll.
function AddCreditImage(file, x, y)
  if not Credits.element then return end
  local p = panx_create(TYPE_ELEMENT, Credits.element)
  panx_set(p, PROP_AUTOSIZE, true)
  panx_set(p, PROP_TEXTURE, file)
  panx_set(p, PROP_NOMOUSEEVT, true)
  panx_set(p, PROP_X, x)
  panx_set(p, PROP_Y, y)
  Credits.lines[#Credits.lines + 1] = p
end

-- ---- Face comparators -----------------------------------------------------------------------

-- Comparators for PANX_SORTTABLE over the face lists of the info panel
-- (tables of the units' panel data).  Each is a strict order that ends
-- on the unit number, so equal keys keep one order every time.
local function by_number(a, b) return (a.ID or 0) < (b.ID or 0) end

function FaceCompare_Number(a, b) return by_number(a, b) end

function FaceCompare_Name(a, b)
  local na, nb = tostring(a.NAME or ""), tostring(b.NAME or "")
  if na ~= nb then return na < nb end
  return by_number(a, b)
end

function FaceCompare_Health(a, b)
  local ha, hb = a.HEALTH or 0, b.HEALTH or 0
  if ha ~= hb then return ha > hb end
  return by_number(a, b)
end

function FaceCompare_Class(a, b)
  local ca, cb = a.CLASS or 0, b.CLASS or 0
  if ca ~= cb then return ca < cb end
  return by_number(a, b)
end
