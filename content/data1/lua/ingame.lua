-- The windows of a running game that the game waits for: the in-game
-- menu, the save and load window, game dialogues, the loading screen and
-- the mission screens.  Each opens with the id of the game's placeholder
-- form and ends the game's wait through KQ_FORM_CLOSE with its result.

IngameMenu = {}
SaveLoad = {rows = {}, saves = {}}
Loading = {}
GameDialog = {}
Objectives = {}
GameLog = {hidden = {}}
Pools = {rows = {}, texts = {}}
ScreenTexts = {rows = {}, texts = {}}

-- The captions of the in-game menu's command numbers.
local function command_caption(cmd)
  local captions = {
    [590] = localization(590), [591] = localization(591), [594] = localization(594),
    [596] = localization(596), [595] = localization(595), [592] = localization(592),
    [593] = localization(593), [597] = localization(597),
  }
  return captions[cmd]
end

-- ---- The in-game menu -----------------------------------------------------------------------

-- The game's menu: one button per command the game offers, in its order,
-- and the options window, which goes back to the menu.
function FROMKQ_SHOW_INGAME_MENU(t)
  local count = t.COUNT or 0
  local buttons = t.BUTTONS or {}
  local lines = {}
  local answers = {}
  for i = 1, count do
    local cmd = buttons[i]
    local caption = command_caption(cmd)
    if caption then answers[#answers + 1] = {caption, cmd} end
  end
  IngameMenu.formid = t.FORMID
  IngameMenu.commands = answers
  local win = FormWindow_Open(t.FORMID, localization(2023), lines, answers)
  IngameMenu.window = win
  local y = 60 + 50 * #answers
  panx_set(win, PROP_H, y + 50)
  panx_set(win, PROP_Y, Int((ScrHeight - y - 50) / 2))
  IngameMenu.options = Ui_Button(win, 80, y, localization(2002), "IngameMenu_Options();", 320)
end

-- The options page over the game; Back comes to the in-game menu again.
function IngameMenu_Options()
  if IngameMenu.window then panx_set(IngameMenu.window, PROP_VISIBLE, false) end
  setVisible(menu, true)
  OptionsPage_Open()
  OptionsPage.back_to = function()
    setVisible(menu, false)
    MainMenu_Show("main")
    if IngameMenu.window and FormWindows[IngameMenu.formid] == IngameMenu.window then
      panx_set(IngameMenu.window, PROP_VISIBLE, true)
      panx_bringtofront(IngameMenu.window)
    end
  end
end

-- ---- Save and load --------------------------------------------------------------------------

-- The save window (LOAD false) or the load window (LOAD true) over the
-- profile's saved games, for the game's placeholder form FORMID; without
-- a form (the main menu's load) the window closes itself.
function FROMKQ_LOADSAVE(t)
  SaveLoad_Open(t.FORMID, t.LOAD and true or false)
end

function SaveLoad_Open(formid, load)
  SaveLoad_Drop()
  if formid then FormWindow_Drop(formid) end
  SaveLoad.formid = formid
  SaveLoad.load = load
  SaveLoad.chosen = nil
  SaveLoad.name = nil
  SaveLoad.prefix = nil
  local w, h = 560, 460
  local win = Ui_Window(w, h, SaveLoad.load and localization(2013) or localization(2012))
  if formid then FormWindows[formid] = win end
  SaveLoad.window = win
  -- The list scrolls with its bar (shown when the saves do not fit) and
  -- the wheel.
  local list = panx_create(TYPE_SCROLLBOX, win)
  panx_set(list, PROP_X, 20)
  panx_set(list, PROP_Y, 48)
  panx_set(list, PROP_W, w - 60)
  panx_set(list, PROP_H, 280)
  panx_set(list, PROP_COL1, 12, 16, 20, 255)
  panx_set(list, PROP_SCISSOR, true)
  local bar = Ui_Box(TYPE_SCROLLBAR, win, w - 38, 48, 18, 280, 60, 60, 60, 255)
  panx_set(list, PROP_SCROLLBAR, bar)
  SaveLoad.list = list
  local y = 340
  if not SaveLoad.load then
    -- A campaign mission's saves start with its code, which the game adds.
    local prefix = KQ_SAVEGAME_PREFIX() or ""
    local x = 20
    if prefix ~= "" then
      SaveLoad.prefix = Ui_Label(win, 20, y, 80, 32, prefix)
      x = 104
    end
    SaveLoad.name = Ui_Edit(win, x, y, w - 20 - x, "")
    y = y + 40
  end
  local action = SaveLoad.load and localization(2013) or localization(2012)
  SaveLoad.action = Ui_Button(win, 20, y + 20, action, "SaveLoad_Action();", 160)
  SaveLoad.delete = Ui_Button(win, 200, y + 20, localization(616), "SaveLoad_Delete();", 160)
  SaveLoad.cancel = Ui_Button(win, 380, y + 20, localization(486), "SaveLoad_Close(486);", 160)
  KQ_SAVEGAME_GET()
end

-- The main menu's load window.
function SaveLoad_OpenInMenu()
  SaveLoad_Open(nil, true)
end

-- The main menu's window goes at once (a form's goes with its form).
function SaveLoad_Drop()
  if SaveLoad.window and not SaveLoad.formid then
    panx_delete(SaveLoad.window)
    SaveLoad.window, SaveLoad.list = nil, nil
  end
end

function SaveLoad_Close(result)
  if SaveLoad.formid then FormWindow_Close(SaveLoad.formid, result) else SaveLoad_Drop() end
end

-- A row's caption: campaign and mission code before the player's name.
local function save_caption(s)
  local caption = tostring(s.NAME or s.SAVENAME)
  if (s.CAMP or "") ~= "" then caption = s.CAMP .. PANX_widetrim(s.MAP or "") .. " " .. caption end
  return caption
end

-- The game's list of saved games, newest first, each with its preview
-- picture; the game fills the first page at once and the rest frame by frame.
function FROMKQ_SAVEGAME_LIST(list)
  if not SaveLoad.list then return end
  panx_deletechildren(SaveLoad.list)
  panx_scrollbox_xyreset(SaveLoad.list)
  local saves = {}
  for _, s in pairs(list) do saves[#saves + 1] = s end
  table.sort(saves, function(a, b)
    local ta, tb = tostring(a.TIMESORT or ""), tostring(b.TIMESORT or "")
    if ta ~= tb then return ta > tb end
    return tostring(a.SAVENAME) < tostring(b.SAVENAME)
  end)
  SaveLoad.saves, SaveLoad.rows, SaveLoad.previews, SaveLoad.chosen = saves, {}, {}, nil
  local w = panx_get(SaveLoad.list, PROP_W)
  for i, s in ipairs(saves) do
    local y = 4 + (i - 1) * 44
    local pic = Ui_Box(TYPE_ELEMENT, SaveLoad.list, 4, y, 60, 40, 255, 255, 255, 255)
    panx_set(pic, PROP_NOMOUSEEVT, true)
    SaveLoad.previews[i] = pic
    SaveLoad.rows[i] = Ui_Button(SaveLoad.list, 68, y, save_caption(s), "SaveLoad_Choose(" .. i .. ");", w - 72)
    KQ_SAVEGAME_PREVIEW_GET(pic, s.SAVENAME)
  end
  KQ_SAVEGAME_PREVIEW_INIT_LOAD()
end

function SaveLoad_Choose(i)
  local s = SaveLoad.saves[i]
  if not s then return end
  SaveLoad.chosen = i
  for k, b in pairs(SaveLoad.rows) do
    panx_set(b, PROP_COL1, k == i and 90 or 45, k == i and 80 or 45, k == i and 40 or 45, 255)
  end
  if SaveLoad.name then panx_set(SaveLoad.name, PROP_TEXT, s.NAME) end
end

-- Saving names the save after the text field (the game puts the campaign
-- mission's code before it); loading takes the chosen save.
function SaveLoad_Action()
  if SaveLoad.load then
    local s = SaveLoad.saves[SaveLoad.chosen or 0]
    if not s then return end
    SaveLoad_Close(1)
    setVisible(menu, false)
    KQ_SAVEGAME_LOAD(s.SAVENAME)
  else
    local name = panx_get(SaveLoad.name, PROP_TEXT) or ""
    if PANX_widetrim(name) == "" then return end
    if KQ_SAVEGAME_SAVE(name) then SaveLoad_Close(1) end
  end
end

-- The game asks first and tells whether the save went.
function SaveLoad_Delete()
  local s = SaveLoad.saves[SaveLoad.chosen or 0]
  if s and KQ_SAVEGAME_DELETE(s.SAVENAME) then KQ_SAVEGAME_GET() end
end

-- ---- Game dialogues -------------------------------------------------------------------------

-- A question with its answers; answer i ends the game's wait with i.
function FROMKQ_SHOW_GAMEDIALOG(t)
  local formid = t.FORMID
  local list = t.LIST or {}
  local count = t.COUNT or 0
  local text = t.QUESTION or ""
  FormWindow_Drop(formid)
  -- As wide as the question up to the screen, and as high as its lines
  -- (about 16 pixels a character, 36 a line).
  local w = math.max(480, math.min(ScrWidth - 40, 40 + 16 * #text))
  local qh = 36 * math.max(1, math.ceil(16 * #text / (w - 40)))
  local win = Ui_Window(w, 70 + qh + 50 * count, "")
  FormWindows[formid] = win
  local q = Ui_Label(win, 20, 40, w - 40, qh, text)
  panx_set(q, PROP_HALIGN, ALIGN_MIDDLE)
  panx_set(q, PROP_WORDWRAP, true)
  for i = 1, count do
    Ui_Button(win, Int((w - 320) / 2), 50 + qh + (i - 1) * 50, list[i] or "",
              "KQ_GAMEDIALOG_EXIT(" .. i .. "," .. formid .. ");", 320)
  end
  GameDialog.formid, GameDialog.window = formid, win
end

-- ---- Mission screens ------------------------------------------------------------------------

-- The colour of an objective line as the game writes it.
function RGB(r, g, b) return {r, g, b} end

-- The mission's objectives, each line in its colour (a done one struck
-- through, a title in the middle); ending the mission closes with 631 when
-- the game allows it.
function FROMKQ_MISSIONOBJECTIVES_SHOW(t)
  local formid = t.FORMID
  local list = t.LIST or {}
  local count = t.COUNT or 0
  FormWindow_Drop(formid)
  local buttons = t.ALLOW_END and 2 or 1
  local win = Ui_Window(520, 80 + 28 * count + 50 * buttons, localization(2025))
  FormWindows[formid] = win
  Objectives.formid, Objectives.window, Objectives.lines = formid, win, {}
  for i = 1, count do
    local o = list[i] or {}
    local l = Ui_Label(win, 20, 20 + 28 * i, 480, 26, tostring(o.NAME or ""))
    local c = o.COLOUR or {220, 220, 220}
    panx_set(l, PROP_FONT_COL, c[1], c[2], c[3], 255)
    if o.STRIKETHROUGH then panx_set(l, PROP_STRIKETHROUGH, true) end
    if o.MODE == 1 then panx_set(l, PROP_HALIGN, ALIGN_MIDDLE) end
    Objectives.lines[i] = l
  end
  local y = 60 + 28 * count
  Ui_Button(win, 100, y, localization(485), "FormWindow_Close(" .. formid .. ",1);", 320)
  if t.ALLOW_END then
    Ui_Button(win, 100, y + 50, localization(631), "FormWindow_Close(" .. formid .. ",631);", 320)
  end
end

-- The medals: one line per medal slot with a text, earned ones marked.
function FROMKQ_MEDALS_SHOW(t)
  local mr = t.MR or {}
  local texts, earned = mr.text or {}, mr.earned or {}
  local lines = {}
  for i = 1, 4 do
    local text = tostring(texts[i] or "")
    if text ~= "" then
      lines[#lines + 1] = (earned[i] and "[+] " or "[ ] ") .. text
    end
  end
  FormWindow_Open(t.FORMID, localization(2080), lines, {{localization(485), 1}})
end

-- The debriefing: the sub-campaign, the campaign and the play time; going
-- on closes with the game's answer (701 next mission, 702 the campaign's
-- end), leaving with 700.
function FROMKQ_SINGLEPLAYER_DEBRIEF(t)
  local single = t.SINGLEDATA or {}
  local lines = {localization(single.subcamplang or 760)}
  if (single.campaign or "") ~= "" then lines[#lines + 1] = tostring(single.campaign) end
  lines[#lines + 1] = tostring(single.time or "")
  local coe = single.coe or 701
  FormWindow_Open(t.FORMID, localization(2026), lines, {{localization(coe), coe}, {localization(772), 700}})
end


-- ---- The loading screen ---------------------------------------------------------------------

-- The page: the picture over the screen, the mission's name, coordinates
-- and briefing, and a bar that moves one step with each loading phase the
-- game reports (Loading.phases keeps them in order).
local function build_loading()
  local s = Ui_Screen(desktop, 255)
  Loading.element = s
  Loading.phases = {}
  Loading.name = Ui_Label(s, 0, ScrHeight - 160, ScrWidth, 30, "")
  panx_set(Loading.name, PROP_HALIGN, ALIGN_MIDDLE)
  Loading.coordinates = Ui_Label(s, 0, ScrHeight - 130, ScrWidth, 30, "")
  panx_set(Loading.coordinates, PROP_HALIGN, ALIGN_MIDDLE)
  Loading.text = Ui_Label(s, 0, ScrHeight - 100, ScrWidth, 30, "")
  panx_set(Loading.text, PROP_HALIGN, ALIGN_MIDDLE)
  local bar = panx_create(TYPE_PROGRESSBAR, s)
  Loading.bar = bar
  panx_set(bar, PROP_X, 100)
  panx_set(bar, PROP_Y, ScrHeight - 60)
  panx_set(bar, PROP_W, ScrWidth - 200)
  panx_set(bar, PROP_H, 16)
  panx_set(bar, PROP_MINMAX, 0, 100)
  panx_set(s, PROP_VISIBLE, false)
end

local function loading_shown()
  panx_set(Loading.element, PROP_VISIBLE, true)
  panx_bringtofront(Loading.element)
end

-- A new start: the picture (none for an empty name) and the bar from 0.
function FROMKQ_SETLOADIMAGE(file)
  Loading.phases = {}
  Loading.image = file
  panx_set(Loading.bar, PROP_PROGRESS, 0)
  panx_set(Loading.element, PROP_TEXTURE, file)
  loading_shown()
end

function FROMKQ_SETLOADINGTEXT(side, name, coordinates, briefing)
  Loading.side = side
  panx_set(Loading.name, PROP_TEXT, name or "")
  panx_set(Loading.coordinates, PROP_TEXT, coordinates or "")
  panx_set(Loading.text, PROP_TEXT, briefing or "")
  loading_shown()
end

function FROMKQ_SETLOADINGPHASE(phase)
  Loading.phases[#Loading.phases + 1] = phase
  panx_set(Loading.bar, PROP_PROGRESS, math.min(100, 8 * #Loading.phases))
end

function FROMKQ_LOADINGEND()
  panx_set(Loading.bar, PROP_PROGRESS, 100)
  panx_set(Loading.element, PROP_VISIBLE, false)
end

-- The loading screen waits for a key: half a second, then the game goes on.
function FROMKQ_LOADING_PRESSKEY(formid)
  AddSingleUseTimer(0.5, "KQ_FORM_CLOSE(" .. formid .. ",1);")
end

-- ---- The message log ------------------------------------------------------------------------

-- The game fills the log's text box with the dialogue log; the switches
-- leave out dialogues (0), other messages (1) or hints (2), and a double
-- click on a line takes the view to what it tells of.
local function build_log()
  local w, h = 460, 220
  local win = Ui_Box(TYPE_ELEMENT, desktop, ScrWidth - w - 10, 60, w, h + 50, 0, 0, 0, 170)
  local box = Ui_Box(TYPE_TEXTBOX, win, 6, 6, w - 12, h, 0, 0, 0, 0)
  panx_set(box, PROP_FONT_NAME, default_font)
  panx_set(box, PROP_FONT_COL, 220, 220, 220, 255)
  panx_setcallback(box, CALLBACK_MOUSEDBLCLICK, "KQ_LOG_DBLCLICK(%y);")
  KQ_INGAMELOG_SET(box)
  local captions = {localization(2060), localization(2061), localization(2062)}
  GameLog.switches = {}
  for kind = 0, 2 do
    GameLog.switches[kind] = Ui_Button(win, 6 + kind * 150, h + 10, captions[kind + 1], "GameLog_Switch(" .. kind .. ");", 144)
  end
  panx_set(win, PROP_VISIBLE, false)
  GameLog.window, GameLog.box = win, box
end

-- Leaves the kind of entries out of the log, or shows them again.
function GameLog_Switch(kind)
  GameLog.hidden[kind] = not GameLog.hidden[kind]
  KQ_LOGCHECK(kind, GameLog.hidden[kind])
  local b = GameLog.switches and GameLog.switches[kind]
  if b then
    local c = GameLog.hidden[kind] and 25 or 45
    panx_set(b, PROP_COL1, c, c, c, 255)
  end
end

-- Shows or hides the log window (false hides it).
function GameLog_Show(shown)
  if shown == nil then shown = not panx_get(GameLog.window, PROP_VISIBLE) end
  panx_set(GameLog.window, PROP_VISIBLE, shown and true or false)
  if shown then panx_bringtofront(GameLog.window) end
end

-- ---- The resource pools ----------------------------------------------------------------------

local function pool_text(p)
  local function n(v) return tostring(v or 0) end
  return n(p.mat1) .. " / " .. n(p.mat2) .. " / " .. n(p.mat3) .. "   " .. n(p.prod) .. "/" .. n(p.powerneed)
end

-- The pools of the player's side, one row each at the top left (with the
-- face box of the people beside them); the row of
-- the active building's pool is brighter, and a click on a row clicks the
-- main building of its base.  The game sends them every frame of a game:
-- only a changed row is written again.
function FROMKQ_REFRESHPOOLS(count, active, pools)
  if not Pools.element then
    Pools.element = Ui_Box(TYPE_ELEMENT, desktop, 10, 10, 260, 25, 0, 0, 0, 0)
    panx_set(Pools.element, PROP_NOMOUSEEVTTHIS, true)
    -- The faces, shown with the pools: the people's along the top of the
    -- map view, the vehicles' and the buildings' down its right edge below
    -- the menu button.
    local right = ScrWidth - 184
    Pools.boxes = {
      Ui_Box(TYPE_UNITLIST, desktop, 280, 4, right - 290, 96, 0, 0, 0, 0),
      Ui_Box(TYPE_UNITLIST, desktop, right, 40, 180, 150, 0, 0, 0, 0),
      Ui_Box(TYPE_UNITLIST, desktop, right, 196, 180, 150, 0, 0, 0, 0),
    }
    Pools.faces = Pools.boxes[1]
    for i, box in ipairs(Pools.boxes) do
      KQ_UNITLIST_SETUP(i - 1, box)
      -- Off the faces the pointer is over no face's unit.
      panx_setcallback(box, CALLBACK_MOUSELEAVE, "KQ_CLEAR_LASTFACEMOUSEOVER();")
    end
  end
  for _, box in ipairs(Pools.boxes) do panx_set(box, PROP_VISIBLE, true) end
  for i = 1, count do
    local row = Pools.rows[i]
    if not row then
      row = Ui_Box(TYPE_LABEL, Pools.element, 0, (i - 1) * 25, 260, 24, 0, 0, 0, 150)
      panx_set(row, PROP_FONT_NAME, default_font)
      panx_set(row, PROP_VALIGN, ALIGN_MIDDLE)
      panx_setcallback(row, CALLBACK_MOUSECLICK, "KQ_RESOURCEBAR_CLICK(" .. (i - 1) .. ");")
      Pools.rows[i] = row
    end
    local text = pool_text(pools[i] or {})
    local c = (i - 1 == active) and 255 or 200
    local key = text .. "|" .. c
    if Pools.texts[i] ~= key then
      Pools.texts[i] = key
      panx_set(row, PROP_TEXT, text)
      panx_set(row, PROP_FONT_COL, c, c, c * 0.8, 255)
    end
    panx_set(row, PROP_VISIBLE, true)
  end
  for i = count + 1, #Pools.rows do panx_set(Pools.rows[i], PROP_VISIBLE, false) end
  Pools.count, Pools.active = count, active
  panx_set(Pools.element, PROP_VISIBLE, true)
end

-- ---- The mission's screen texts ----------------------------------------------------------------

-- The lines a mission's script shows (its display_strings), one under the
-- other at the left of the map view below the faces, each as wide as its
-- text.  The game sends all
-- of them with every drawing, the unused ones empty: only a changed line
-- is written, and an empty one is hidden.
function FROMKQ_DISPLAY_STRINGS(data)
  IngameState.display_strings = data
  for i = 1, #data do
    local text = tostring(data[i] or "")
    local row = ScreenTexts.rows[i]
    if not row and text ~= "" then
      row = Ui_Label(desktop, 10, 102 + (i - 1) * 30, 20, 28, "")
      panx_set(row, PROP_COL1, 0, 0, 0, 150)
      panx_set(row, PROP_AUTOSIZE, true)
      ScreenTexts.rows[i] = row
    end
    if row and ScreenTexts.texts[i] ~= text then
      ScreenTexts.texts[i] = text
      panx_set(row, PROP_W, 20)  -- as wide as its text
      panx_set(row, PROP_TEXT, text)
      panx_set(row, PROP_VISIBLE, text ~= "")
    end
  end
end

-- Back in the menu: the game's panels go.
function Ingame_Hide()
  for i, row in pairs(ScreenTexts.rows) do
    panx_set(row, PROP_VISIBLE, false)
    ScreenTexts.texts[i] = ""
  end
  if Pools.element then panx_set(Pools.element, PROP_VISIBLE, false) end
  for _, box in ipairs(Pools.boxes or {}) do panx_set(box, PROP_VISIBLE, false) end
  if GameLog.window then panx_set(GameLog.window, PROP_VISIBLE, false) end
end

function Ingame_Build()
  build_loading()
  FormWindows = {}
  IngameMenu = {}
  SaveLoad = {rows = {}, saves = {}}
  GameDialog, Objectives = {}, {}
  GameLog = {hidden = {}}
  Pools = {rows = {}, texts = {}}
  ScreenTexts = {rows = {}, texts = {}}
  build_log()
end
