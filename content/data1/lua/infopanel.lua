-- The in-game info panel and the construction lists.
--
-- The game sends the shown unit's table to FROMKQ_INFOPANEL_UPDATE whenever
-- it changes (ID 0: nothing shown).  The panel fills the game screen's
-- info area (gamescreen.lua) and shows the unit's description lines, its
-- health, its values and, for a building, its level, occupants, energy,
-- construction or research progress and queue.  The swap button selects a
-- vehicle's driver or the vehicle or building a person is in
-- (KQ_INFO_SWAPUNIT).
--
-- The construction lists sit over the map just above the panel: four list
-- boxes (chassis, engine, control, weapon) for a factory and one (weapon)
-- for a bunker or turret, bound to the game with KQ_COMMCOMBOS_SETUP.  The
-- game fills the boxes itself; a click on an entry hands the choice back
-- with KQ_COMMCOMBOS_INDEXCHANGE.  They show while the panel shows such a
-- building (or a person inside one) and the command panel has not hidden
-- them (FROMKQ_INFO_COMMCOMBO_VISIBLITY).

InfoPanel = {}
CommCombos = {place = true, construct = true}

-- Without the game screen's info area (a host of this script alone) the
-- panel sits at the bottom left of the screen.
local PANEL_W, PANEL_H = 420, 176
local LISTS_H = 120
local LINE_H = 15

local function label(parent, x, y, w, h)
  local l = Ui_Label(parent, x, y, w, h, "")
  panx_set(l, PROP_FONT_COL, 225, 225, 215, 255)
  return l
end

-- The parent of the panel and its place: the game screen's info area when
-- there is one.
local function panel_place()
  local area = GameScreenUi and GameScreenUi.info_area
  if area then return area, 0, 0, panx_get(area, PROP_W), panx_get(area, PROP_H) end
  return desktop, 0, ScrHeight - PANEL_H, PANEL_W, PANEL_H
end

local function build_panel()
  local parent, x, y, w, h = panel_place()
  local p = Ui_Box(TYPE_ELEMENT, parent, x, y, w, h, 20, 24, 30, 225)
  panx_set(p, PROP_BEVEL, true)
  panx_set(p, PROP_BEVEL_COL1, 70, 70, 70, 255)
  panx_set(p, PROP_BEVEL_COL2, 10, 10, 10, 255)
  InfoPanel.element = p
  InfoPanel.title = label(p, 8, 4, w - 60, 22)
  panx_set(InfoPanel.title, PROP_FONT_COL, 230, 200, 120, 255)
  local bar = panx_create(TYPE_PROGRESSBAR, p)
  panx_set(bar, PROP_X, 8)
  panx_set(bar, PROP_Y, 28)
  panx_set(bar, PROP_W, w - 16)
  panx_set(bar, PROP_H, 8)
  panx_set(bar, PROP_MINMAX, 0, 1000)
  InfoPanel.health = bar
  InfoPanel.lines = {}
  for i = 1, math.max(1, Int((h - 40) / LINE_H)) do
    InfoPanel.lines[i] = label(p, 8, 38 + (i - 1) * LINE_H, w - 16, LINE_H)
  end
  InfoPanel.swap = Ui_Button(p, w - 48, 2, "<>", "KQ_INFO_SWAPUNIT();", 44)
  panx_set(InfoPanel.swap, PROP_H, 24)
  panx_set(p, PROP_VISIBLE, false)
end

-- The lists: over the map just above the panel, as wide as the panel.
local function build_lists()
  local parent, x, y, w = panel_place()
  local ax, ay = PANX_getabsx(InfoPanel.element), PANX_getabsy(InfoPanel.element)
  local host = (GameScreenUi and GameScreenUi.element) or desktop
  local e = Ui_Box(TYPE_ELEMENT, host, ax, ay - LISTS_H, w, LISTS_H, 20, 24, 30, 225)
  CommCombos.element = e
  CommCombos.boxes = {}
  local bw = Int((w - 10) / 4)
  for i = 1, 5 do
    local b = panx_create(TYPE_LISTBOX, e)
    panx_set(b, PROP_X, i <= 4 and 4 + (i - 1) * (bw + 1) or 4)
    panx_set(b, PROP_Y, 4)
    panx_set(b, PROP_W, i <= 4 and bw or w - 8)
    panx_set(b, PROP_H, LISTS_H - 8)
    panx_set(b, PROP_FONT_NAME, default_font)
    panx_set(b, PROP_FONT_COL, 225, 225, 215, 255)
    panx_set(b, PROP_COL1, 12, 16, 20, 255)
    panx_setcallback(b, CALLBACK_ITEMCLICKED, "KQ_COMMCOMBOS_INDEXCHANGE(" .. (i - 1) .. ");")
    CommCombos.boxes[i] = b
  end
  local b = CommCombos.boxes
  KQ_COMMCOMBOS_SETUP(b[1], b[2], b[3], b[4], b[5])
  panx_set(e, PROP_VISIBLE, false)
  KQ_COMMCOMBOS_UPDATE()
end

local function ensure_built()
  if not InfoPanel.element then build_panel() end
  if not CommCombos.element then build_lists() end
end

-- "TEXT VALUE" of a {TEXT=,VALUE=} pair; empty when both are.
local function pair_text(p)
  if not p then return "" end
  local t, v = tostring(p.TEXT or ""), tostring(p.VALUE or "")
  if t == "" then return v end
  if v == "" then return t end
  return t .. " " .. v
end

-- The result column of each row of a parameter table.
local function value_lines(out, rows)
  for _, row in ipairs(rows or {}) do
    local s = pair_text(row[4])
    if s ~= "" then out[#out + 1] = s end
  end
end

local function building_lines(out, t)
  local b = t.BUDINFO or {}
  local parts = {}
  for i = 1, 4 do
    local s = tostring(b[i] or "")
    if s ~= "" then parts[#parts + 1] = s end
  end
  if #parts > 0 then out[#out + 1] = table.concat(parts, "   ") end
  local phase = tonumber(t.PHASE) or 0
  if t.ACTIVITY == 18 then out[#out + 1] = Int(phase * 100) .. " %" end
  if t.ACTIVITY == 26 and (t.RESEARCHNAME or "") ~= "" then
    out[#out + 1] = t.RESEARCHNAME .. "  " .. Int(phase * 100) .. " %"
  end
  local names = {}
  for i = 1, 5 do
    local q = (t.QUEUE or {})[i]
    if q and q.NAME and q.NAME ~= "" then names[#names + 1] = q.NAME end
  end
  if #names > 0 then out[#out + 1] = table.concat(names, ", ") end
  local build = t.FACTORYCURRENTBUILD or {}
  if (t.QUEUECOUNT or 0) > 0 and (build[1] or "") ~= "" then
    out[#out + 1] = table.concat({build[1], build[2] or "", build[3] or ""}, " ") .. " (" .. t.QUEUECOUNT .. ")"
  end
end

-- The building whose construction lists go with the table: the unit, or
-- the building a person is in.
local function listed_building(t)
  if t.TYP == 1 and t.INSIDEUNIT then t = t.INSIDEUNIT end
  if t.TYP ~= 3 then return nil end
  return t
end

local function show_lists(t)
  local b = t and listed_building(t)
  local kind = b and b.KIND or -1
  local factory = (kind == 2 or kind == 3) and CommCombos.construct
  local mount = (kind == 32 or kind == 33) and CommCombos.place
  for i = 1, 4 do setVisible(CommCombos.boxes[i], factory) end
  setVisible(CommCombos.boxes[5], mount)
  setVisible(CommCombos.element, factory or mount)
  if factory or mount then panx_bringtofront(CommCombos.element) end
end

function InfoPanel_Show(t)
  ensure_built()
  InfoPanel.data = t
  if not t or (t.ID or 0) == 0 then
    setVisible(InfoPanel.element, false)
    show_lists(nil)
    return
  end
  local info = t.INFO or {}
  panx_set(InfoPanel.title, PROP_TEXT, tostring(info[1] or ""))
  panx_set(InfoPanel.health, PROP_MINMAX, 0, math.max(1, t.MAXHEALTH or 1))
  panx_set(InfoPanel.health, PROP_PROGRESS, math.max(0, t.HEALTH or 0))
  local out = {}
  for i = 2, 5 do
    local s = tostring(info[i] or "")
    if s ~= "" then out[#out + 1] = s end
  end
  value_lines(out, t.VALUESTEXT)
  if t.TYP == 3 then building_lines(out, t) end
  if t.TYP == 1 and t.INSIDEUNIT then out[#out + 1] = tostring((t.INSIDEUNIT.INFO or {})[1] or "") end
  for i, l in ipairs(InfoPanel.lines) do panx_set(l, PROP_TEXT, out[i] or "") end
  setVisible(InfoPanel.swap, (t.INSIDEUNIT ~= nil) or ((t.ID2 or 0) > 0 and t.TYP == 2))
  setVisible(InfoPanel.element, true)
  panx_bringtofront(InfoPanel.element)
  show_lists(t)
end

function InfoPanel_Hide()
  if InfoPanel.element then setVisible(InfoPanel.element, false) end
  if CommCombos.element then setVisible(CommCombos.element, false) end
end

function FROMKQ_INFOPANEL_UPDATE(data)
  IngameState.infopanel = data
  InfoPanel_Show(data)
end

function FROMKQ_COMMCOMBOS_UPDATE(data)
  IngameState.commcombos = data
  ensure_built()
end

function FROMKQ_INFO_COMMCOMBO_VISIBLITY(place, construct)
  IngameState.commcombo = {place, construct}
  CommCombos.place = place and true or false
  CommCombos.construct = construct and true or false
  if CommCombos.element then show_lists(InfoPanel.data) end
end

-- Back in the menu the panel and the lists go.
local back_to_menu = FROMKQ_BACKTOMENU
function FROMKQ_BACKTOMENU(...)
  InfoPanel_Hide()
  InfoPanel.data = nil
  if back_to_menu then back_to_menu(...) end
end
