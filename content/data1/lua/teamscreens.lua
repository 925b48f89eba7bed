-- The campaign's team screens, both on placeholder forms of the game: the
-- character selection before a mission (four face lists the game fills:
-- 0 fixed members, 1 the mission team, 2 the pool, 3 unavailable people)
-- and the skill reward after one (the rewarded people's faces and, for the
-- selected person, what the reward does to each skill).

CharSel = {}
Reward = {}

local SKILL_TEXT = 317  -- + skill 1..4: the skill's name

local function skill_name(k) return localization(SKILL_TEXT + k) end

-- The names below the faces and the screens' small texts.
local NAME_SCALE, SMALL_SCALE = 0.34, 0.42  -- the default font draws at 0.52

local function face_list(parent, x, y, w, h)
  local l = Ui_Box(TYPE_UNITLIST, parent, x, y, w, h, 12, 16, 20, 200)
  panx_set(l, PROP_FONT_NAME, default_font)
  panx_set(l, PROP_FONT_SCALE, NAME_SCALE)
  return l
end

local function small(l)
  panx_set(l, PROP_FONT_SCALE, SMALL_SCALE)
  return l
end

local function caption(parent, x, y, w, text)
  local l = small(Ui_Label(parent, x, y, w, 24, text))
  panx_set(l, PROP_FONT_COL, 230, 200, 120, 255)
  return l
end

-- ---- Character selection --------------------------------------------------------------------

-- The people of the team by class, from the panel data: the mission team
-- and its fixed members together.
local function team_counts(data)
  local by_class, total = {}, 0
  for _, u in pairs(data.UNITS or {}) do
    total = total + 1
    by_class[u.PROF or 0] = (by_class[u.PROF or 0] or 0) + 1
  end
  return total, by_class
end

-- The first limit the team breaks, as a text; nil when it may go.
function CharSel_Fault(data, min, max)
  local total, by_class = team_counts(data)
  if total < (min or 0) or total > (max or 1000) then
    return localization(2109) .. " " .. total .. " (" .. (min or 0) .. "-" .. (max or 1000) .. ")"
  end
  for _, p in pairs(data.PROFS or {}) do
    local n = by_class[p.ID] or 0
    if n < (p.MIN or 0) or n > (p.MAX or 1000) then
      return tostring(p.NAME) .. ": " .. n .. " (" .. (p.MIN or 0) .. "-" .. (p.MAX or 1000) .. ")"
    end
  end
  return nil
end

local function charsel_status()
  if not CharSel.status then return end
  local fault = CharSel_Fault(CharSel.data or {}, CharSel.min, CharSel.max)
  local total = team_counts(CharSel.data or {})
  panx_set(CharSel.status, PROP_TEXT, fault or (localization(2109) .. " " .. total))
  if fault then
    panx_set(CharSel.status, PROP_FONT_COL, 255, 110, 90, 255)
  else
    panx_set(CharSel.status, PROP_FONT_COL, 140, 230, 120, 255)
  end
end

-- The window: the mission team and its fixed members on the left, the
-- pool and the unavailable people on the right, the selected person's
-- details below; a double click moves a person between team and pool.
function FROMKQ_CHARACTERSELECT_SHOW(t)
  local formid = t.FORMID
  FormWindow_Drop(formid)
  local w, h = math.min(ScrWidth - 20, 780), math.min(ScrHeight - 20, 580)
  local win = Ui_Window(w, h, localization(2027))
  FormWindows[formid] = win
  CharSel.formid, CharSel.window, CharSel.min, CharSel.max, CharSel.data = formid, win, t.MIN, t.MAX, t
  local half = Int((w - 60) / 2)
  local top = Int((h - 274) * 0.62)
  caption(win, 20, 40, half, localization(2100))
  caption(win, 40 + half, 40, half, localization(2102))
  caption(win, 20, 70 + top, half, localization(2101))
  caption(win, 40 + half, 70 + top, half, localization(2103))
  local bottom = h - 274 - top
  CharSel.lists = {
    [0] = face_list(win, 20, 94 + top, half, bottom),
    [1] = face_list(win, 20, 64, half, top),
    [2] = face_list(win, 40 + half, 64, half, top),
    [3] = face_list(win, 40 + half, 94 + top, half, bottom),
  }
  KQ_TEAMSELECTUNITLIST_SETUP(CharSel.lists[0], CharSel.lists[1], CharSel.lists[2], CharSel.lists[3])
  local y = h - 170
  CharSel.name = Ui_Label(win, 20, y, half, 24, "")
  CharSel.class = small(Ui_Label(win, 20, y + 24, half, 24, ""))
  CharSel.skills = small(Ui_Label(win, 40 + half, y, half, 24, ""))
  CharSel.status = Ui_Label(win, 40 + half, y + 24, half, 24, "")
  CharSel.hirefire = Ui_Button(win, 20, h - 60, localization(2104), "KQ_TEAMSELECT_HIREFIRE();", 150)
  CharSel.classes = {}
  local x = 20
  for i = 1, t.PROF_COUNT or 0 do
    local p = t.PROFS[i]
    local b = small(Ui_Button(win, x, y + 54, tostring(p.NAME), "KQ_TEAMSELECT_CHANGECLASS(" .. p.ID .. ");", 110))
    panx_set(b, PROP_VISIBLE, false)
    CharSel.classes[#CharSel.classes + 1] = b
    x = x + 114
  end
  CharSel.start = Ui_Button(win, w - 420, h - 60, localization(2106), "CharSel_Start();", 240)
  CharSel.cancel = Ui_Button(win, w - 170, h - 60, localization(2107), "KQ_TEAMSELECT_CANCEL(" .. formid .. ");", 150)
  charsel_status()
end

-- The mission starts only with a team inside its limits.
function CharSel_Start()
  if CharSel_Fault(CharSel.data or {}, CharSel.min, CharSel.max) then
    charsel_status()
    return
  end
  KQ_TEAMSELECT_CLOSE(CharSel.formid)
end

function FROMKQ_CHARACTERSELECT_INFO(t)
  local keep = CharSel.data or {}
  t.FORMID, t.MIN, t.MAX = keep.FORMID, keep.MIN, keep.MAX
  CharSel.data = t
  charsel_status()
end

function FROMKQ_CHARACTERSELECT_SELECT(t)
  CharSel.selected = t
  if not CharSel.window then return end
  panx_set(CharSel.name, PROP_TEXT, tostring(t.NAME or ""))
  panx_set(CharSel.class, PROP_TEXT, tostring(t.CLASSLVL or ""))
  local parts = {}
  for k = 1, 4 do
    local e = (t.UNITEXP or {})[k] or {}
    parts[k] = skill_name(k) .. " " .. (e.LVL or 0)
  end
  panx_set(CharSel.skills, PROP_TEXT, table.concat(parts, "  "))
  panx_set(CharSel.hirefire, PROP_TEXT, localization(t.CANHIRE and 2104 or 2105))
  for _, b in ipairs(CharSel.classes or {}) do panx_set(b, PROP_VISIBLE, t.CHANGECLASS and true or false) end
end

function FROMKQ_TEAMSELECT_HIDE()
  if CharSel.formid then FormWindow_Drop(CharSel.formid) end
  CharSel = {}
end

-- ---- Skill reward ---------------------------------------------------------------------------

-- Pip codes: empty, the chosen skill's level, its gain, another skill's
-- level, the quarter share's gain, the level if this skill were chosen.
local PIP_COLOURS = {
  [0] = {40, 44, 48}, [1] = {255, 196, 94}, [2] = {255, 40, 30},
  [3] = {171, 131, 63}, [4] = {178, 20, 10}, [5] = {110, 120, 115},
}

-- The window: the text of the game, the faces on the left and the
-- selected person's four skills on the right, each a button that chooses
-- it for the full reward, with its gain, experience, progress and levels.
function FROMKQ_REWARDSKILLS_SHOW(t)
  local formid = t.FORMID
  FormWindow_Drop(formid)
  local w, h = math.min(ScrWidth - 20, 860), math.min(ScrHeight - 20, 480)
  local win = Ui_Window(w, h, localization(2032))
  FormWindows[formid] = win
  Reward.formid, Reward.window, Reward.rows = formid, win, {}
  local text = small(Ui_Label(win, 20, 40, w - 40, 30, tostring(t.TEXT or "")))
  panx_set(text, PROP_HALIGN, ALIGN_MIDDLE)
  Reward.faces = face_list(win, 20, 80, 300, h - 160)
  KQ_REWARDUNITLIST_SETUP(Reward.faces)
  Reward.name = Ui_Label(win, 340, 80, w - 360, 24, "")
  Reward.class = small(Ui_Label(win, 340, 104, w - 360, 24, ""))
  caption(win, 340, 130, w - 360, localization(2110))
  for k = 1, 4 do
    local y = 160 + (k - 1) * 62
    local row = {}
    row.button = small(Ui_Button(win, 340, y, skill_name(k), "KQ_REWARDSKILL_SELECT(" .. k .. ");", 140))
    row.gain = small(Ui_Label(win, 490, y, 90, 20, ""))
    row.next = small(Ui_Label(win, 580, y, w - 600, 20, ""))
    row.bar = Ui_Box(TYPE_ELEMENT, win, 490, y + 22, 0, 4, 140, 230, 120, 255)
    panx_set(row.bar, PROP_NOMOUSEEVT, true)
    row.pips = {}
    for e = 1, 10 do
      local p = Ui_Box(TYPE_ELEMENT, win, 490 + (e - 1) * 14, y + 30, 10, 8, 40, 44, 48, 255)
      panx_set(p, PROP_NOMOUSEEVT, true)
      row.pips[e] = p
    end
    Reward.rows[k] = row
  end
  Reward.ok = Ui_Button(win, Int((w - 200) / 2), h - 60, localization(485), "Reward_Done();", 200)
end

-- Hands the rewards out; a form the game did not close (no one to reward)
-- closes as well.
function Reward_Done()
  local formid = Reward.formid
  KQ_REWARDSKILLS(formid)
  if formid and FormWindows[formid] then FormWindow_Close(formid, 1) end
  Reward = {}
end

function FROMKQ_REWARDSKILLS_UPDATESELECTION(t)
  Reward.selected = t
  if not Reward.window then return end
  panx_set(Reward.name, PROP_TEXT, tostring(t.NAME or ""))
  panx_set(Reward.class, PROP_TEXT, tostring(t.CLASSLVL or ""))
  for k = 1, 4 do
    local row = Reward.rows[k]
    local chosen = t.SELSKILL == k
    panx_set(row.button, PROP_COL1, chosen and 90 or 45, chosen and 80 or 45, chosen and 40 or 45, 255)
    panx_set(row.gain, PROP_TEXT, tostring((t.EXPSTR or {})[k] or ""))
    panx_set(row.next, PROP_TEXT, tostring((t.EXPNXTSTR or {})[k] or ""))
    panx_set(row.bar, PROP_W, Int(1.4 * ((t.EXPPROG or {})[k] or 0)))
    local pips = (t.PIPS or {})[k] or {}
    for e = 1, 10 do
      local c = PIP_COLOURS[pips[e] or 0] or PIP_COLOURS[0]
      panx_set(row.pips[e], PROP_COL1, c[1], c[2], c[3], 255)
    end
  end
end
