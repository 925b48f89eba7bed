-- The main menu's pages besides the campaign: single missions, options,
-- credits, profiles and mods.  Each page is a child of the menu's root, listed
-- in MenuPages, and comes back to the main page with its Back button.

SinglePage = {maps = {}, rows = {}, chosen = nil}
OptionsPage = {}
CreditsPage = {}
ProfilesPage = {rows = {}, names = {}, chosen = nil}
ModsPage = {rows = {}, chosen = nil}

-- A list of buttons, one per row, in a clipped element.
local function make_list(page, x, y, w, h)
  local list = panx_create(TYPE_ELEMENT, page)
  panx_set(list, PROP_X, x)
  panx_set(list, PROP_Y, y)
  panx_set(list, PROP_W, w)
  panx_set(list, PROP_H, h)
  panx_set(list, PROP_COL1, 24, 30, 36, 255)
  panx_set(list, PROP_SCISSOR, true)
  return list
end

local function add_row(list, index, caption, click)
  return Ui_Button(list, 4, 4 + index * 44, caption, click, panx_get(list, PROP_W) - 8)
end

-- Marks row `chosen` of `rows` (nil for none).
local function mark_row(rows, chosen)
  for i, b in pairs(rows) do
    if i == chosen then
      panx_set(b, PROP_COL1, 90, 80, 40, 255)
    else
      panx_set(b, PROP_COL1, 45, 45, 45, 255)
    end
  end
end

local function new_page(root, name, caption)
  local page = Ui_Page(root)
  MenuPages[name] = page
  Ui_Title(page, 10, caption)
  panx_set(page, PROP_VISIBLE, false)
  return page
end

-- ---- Single missions ------------------------------------------------------------------------

local function build_single_page(root)
  local page = new_page(root, "single", localization(2001))
  SinglePage.root = page
  SinglePage.list = make_list(page, 40, 130, Int(ScrWidth / 2) - 60, ScrHeight - 250)
  local info = Ui_Label(page, Int(ScrWidth / 2), 130, Int(ScrWidth / 2) - 40, 180, "")
  panx_set(info, PROP_WORDWRAP, true)
  panx_set(info, PROP_VALIGN, ALIGN_TOP)
  SinglePage.info = info
  SinglePage.empty = Ui_Label(SinglePage.list, 10, 10, 300, 30, localization(2018))
  local right = ScrWidth - 40
  local y = ScrHeight - 80
  SinglePage.back = Ui_Button(page, right - 160, y, localization(504), "MainMenu_Back();", 160)
  SinglePage.run = Ui_Button(page, right - 330, y, localization(505), "SinglePage_Run();", 160)
end

function SinglePage_Open()
  MainMenu_Show("single")
  SinglePage.maps, SinglePage.rows, SinglePage.chosen = {}, {}, nil
  panx_set(SinglePage.info, PROP_TEXT, "")
  panx_set(SinglePage.run, PROP_VISIBLE, false)
  local n = KQ_skirmishlist(SinglePage.list)
  SinglePage.empty = nil
  if (n or 0) == 0 then SinglePage.empty = Ui_Label(SinglePage.list, 10, 10, 300, 30, localization(2018)) end
end

-- One map of the game's list (C counts from 0).
function FROMKQ_SKIRMISH_LISTBOX_ADD(desc, c)
  local i = c + 1
  SinglePage.maps[i] = desc
  SinglePage.rows[i] = add_row(SinglePage.list, c, tostring(desc.title or desc.map), "SinglePage_Choose(" .. i .. ");")
end

function SinglePage_Choose(i)
  local desc = SinglePage.maps[i]
  if not desc then return end
  SinglePage.chosen = i
  mark_row(SinglePage.rows, i)
  local text = tostring(desc.title or desc.map)
  if desc.text then text = text .. " - " .. tostring(desc.text) end
  panx_set(SinglePage.info, PROP_TEXT, text)
  panx_set(SinglePage.run, PROP_VISIBLE, true)
end

-- A list entry either is a map of its own or names a single mission
-- (mission='Demo') that lives elsewhere under Missions\.
function SinglePage_Run()
  local desc = SinglePage.maps[SinglePage.chosen or 0]
  if desc then KQ_runmap_single(desc.mission or ("_skirmish/" .. desc.map)) end
end

-- ---- Options --------------------------------------------------------------------------------

-- The rows of the options page: a caption, the value shown and the two
-- buttons that change it.
local option_rows = {}

local function option_row(page, y, caption, name)
  Ui_Label(page, 60, y, 400, 40, caption)
  local value = Ui_Label(page, 460, y, 120, 40, "")
  panx_set(value, PROP_HALIGN, ALIGN_MIDDLE)
  Ui_Button(page, 600, y, "-", "OptionsPage_Step('" .. name .. "',-1);", 50)
  Ui_Button(page, 660, y, "+", "OptionsPage_Step('" .. name .. "',1);", 50)
  option_rows[name] = value
end

local function build_options_page(root)
  local page = new_page(root, "options", localization(2002))
  OptionsPage.root = page
  option_row(page, 140, localization(2007), "speed")
  option_row(page, 190, localization(2008), "subtitles")
  option_row(page, 240, localization(2009), "music")
  option_row(page, 290, localization(2010), "effects")
  option_row(page, 340, localization(2011), "speech")
  option_row(page, 410, localization(2033), "automission")
  option_row(page, 460, localization(2034), "rawounded")
  option_row(page, 510, localization(2035), "ranoncombat")
  option_row(page, 560, localization(2036), "ravehicles")
  OptionsPage.values = option_rows
  local right = ScrWidth - 40
  local y = ScrHeight - 80
  OptionsPage.back = Ui_Button(page, right - 160, y, localization(504), "OptionsPage_Close();", 160)
  OptionsPage.keys = Ui_Button(page, 60, y, localization(2037), "KeysPage_Open();", 160)
end

-- The game's switches of the page, on and off: the setting each stands for.
local switch_settings = {
  subtitles = SETTING_SUBTITLES,
  automission = SETTING_AUTOMISSION,
  rawounded = SETTING_RAWOUNDED,
  ranoncombat = SETTING_RANONCOMBAT,
  ravehicles = SETTING_RAVEHICLES,
}

-- ---- Keys -----------------------------------------------------------------------------------

-- The keys and mouse of the game screen, a line each (texts 2120..2131).
KeysPage = {}

local function build_keys_page(root)
  local page = new_page(root, "keys", localization(2037))
  KeysPage.root = page
  for i = 0, 11 do
    local l = Ui_Label(page, 60, 130 + 42 * i, ScrWidth - 120, 40, localization(2120 + i))
  end
  KeysPage.back = Ui_Button(page, ScrWidth - 200, ScrHeight - 80, localization(504), "KeysPage_Close();", 160)
end

function KeysPage_Open() MainMenu_Show("keys") end

-- Back to the options page, which keeps where it came from.
function KeysPage_Close() MainMenu_Show("options") end

local volume_kinds = {music = 0, effects = 1, speech = 2}

-- The game keeps a volume from -5000 (silent) to 0 (full) and takes a
-- slider's 0..5000; the page shows 0..100.
local function volume_percent(kind)
  local v = KQ_settings_getvolume(kind) or 0
  return Int((v + 5000) / 50 + 0.5)
end

local function show_options()
  local v = OptionsPage.current
  panx_set(option_rows.speed, PROP_TEXT, tostring(v.speed))
  for name in pairs(switch_settings) do
    panx_set(option_rows[name], PROP_TEXT, v[name] and localization(2021) or localization(2022))
  end
  for name in pairs(volume_kinds) do panx_set(option_rows[name], PROP_TEXT, tostring(v[name])) end
end

function OptionsPage_Open()
  MainMenu_Show("options")
  OptionsPage.current = {
    speed = KQ_get(SETTING_SPEED) or 1,
    music = volume_percent(VOLUME_MUSIC),
    effects = volume_percent(VOLUME_EFFECTS),
    speech = volume_percent(VOLUME_SPEECH),
  }
  for name, setting in pairs(switch_settings) do OptionsPage.current[name] = KQ_get(setting) and true or false end
  show_options()
end

-- Speed 1..7, the switches on and off, volumes 0..100 in steps of 10.
function OptionsPage_Step(name, d)
  local v = OptionsPage.current
  if name == "speed" then
    v.speed = math.max(1, math.min(7, v.speed + d))
    KQ_set(SETTING_SPEED, v.speed)
  elseif switch_settings[name] then
    v[name] = not v[name]
    KQ_set(switch_settings[name], v[name])
  else
    v[name] = math.max(0, math.min(100, v[name] + 10 * d))
    KQ_settings_setvolume(volume_kinds[name], v[name] * 50)
  end
  show_options()
end

-- Leaving the page keeps what was changed.
function OptionsPage_Close()
  KQ_settings_save()
  if OptionsPage.back_to then
    local back = OptionsPage.back_to
    OptionsPage.back_to = nil
    back()
  else
    MainMenu_Back()
  end
end

-- ---- Credits --------------------------------------------------------------------------------

local function build_credits_page(root)
  local page = new_page(root, "credits", localization(2003))
  CreditsPage.root = page
  local roll = Ui_Box(TYPE_ELEMENT, page, 40, 130, ScrWidth - 80, ScrHeight - 230, 0, 0, 0, 0)
  CreditsPage.roll = roll
  panx_set(roll, PROP_SCISSOR, true)
  CreditsPage.back = Ui_Button(page, ScrWidth - 200, ScrHeight - 80, localization(504), "MainMenu_Back();", 160)
end

-- The roll moves up a pixel a step while the page shows; once its last
-- line has left the top it comes in again from the bottom.
local credits_step = 0.04

local function credits_scroll(run)
  if run ~= CreditsPage.run or MainMenu.page ~= "credits" then return end
  for _, l in ipairs(Credits.lines) do panx_set(l, PROP_Y, panx_get(l, PROP_Y) - 1) end
  Credits.top, Credits.y = Credits.top - 1, Credits.y - 1
  if Credits.y < 0 then
    local shift = panx_get(CreditsPage.roll, PROP_H) - Credits.top
    for _, l in ipairs(Credits.lines) do panx_set(l, PROP_Y, panx_get(l, PROP_Y) + shift) end
    Credits.top, Credits.y = Credits.top + shift, Credits.y + shift
  end
  AddSingleUseTimer(credits_step, function() credits_scroll(run) end)
end

function CreditsPage_Open()
  MainMenu_Show("credits")
  Credits.element = CreditsPage.roll
  KQ_loadcredits(CreditsPage.roll, "credits")
  CreditsPage.run = (CreditsPage.run or 0) + 1
  local run = CreditsPage.run
  AddSingleUseTimer(credits_step, function() credits_scroll(run) end)
end

-- ---- Profiles -------------------------------------------------------------------------------

local function build_profiles_page(root)
  local page = new_page(root, "profiles", localization(2004))
  ProfilesPage.root = page
  ProfilesPage.list = make_list(page, 40, 130, 360, ScrHeight - 250)
  ProfilesPage.active = Ui_Label(page, 440, 130, ScrWidth - 480, 30, "")
  Ui_Label(page, 440, 180, 300, 30, localization(2030))
  ProfilesPage.name = Ui_Edit(page, 440, 214, 300, "")
  ProfilesPage.new = Ui_Button(page, 440, 260, localization(2014), "ProfilesPage_New();", 300)
  ProfilesPage.switch = Ui_Button(page, 440, 310, localization(2015), "ProfilesPage_Switch();", 300)
  ProfilesPage.delete = Ui_Button(page, 440, 360, localization(616), "ProfilesPage_Delete();", 300)
  ProfilesPage.back = Ui_Button(page, ScrWidth - 200, ScrHeight - 80, localization(504), "MainMenu_Back();", 160)
end

function ProfilesPage_Open()
  MainMenu_Show("profiles")
  KQ_profile_init()
end

-- The game's list of profiles, the active one marked.
function FROMKQ_PROFILES(t)
  panx_deletechildren(ProfilesPage.list)
  ProfilesPage.rows, ProfilesPage.names, ProfilesPage.chosen = {}, {}, nil
  local profiles = t.PROFILE or {}
  for i = 1, (t.COUNT or 0) do
    local p = profiles[i]
    if p then
      ProfilesPage.names[i] = p.NAME
      ProfilesPage.rows[i] = add_row(ProfilesPage.list, i - 1, p.NAME, "ProfilesPage_Choose(" .. i .. ");")
      if p.SELECTED then ProfilesPage.chosen = i end
    end
  end
  mark_row(ProfilesPage.rows, ProfilesPage.chosen)
  panx_set(ProfilesPage.active, PROP_TEXT, ProfilesPage.names[ProfilesPage.chosen or 0] or "")
end

function ProfilesPage_Choose(i)
  ProfilesPage.chosen = i
  mark_row(ProfilesPage.rows, i)
end

function ProfilesPage_Switch()
  local name = ProfilesPage.names[ProfilesPage.chosen or 0]
  if not name then return end
  KQ_profile_switch(name)
  KQ_profile_init()
end

function ProfilesPage_New()
  local name = panx_get(ProfilesPage.name, PROP_TEXT) or ""
  if KQ_profile_exists(name) then return end
  if KQ_profile_new(name) then
    KQ_profile_switch(name)
    panx_set(ProfilesPage.name, PROP_TEXT, "")
    KQ_profile_init()
  end
end

-- The game asks first; it lists the profiles again after a deletion and
-- tells the player when the profile could not be deleted.
function ProfilesPage_Delete()
  local name = ProfilesPage.names[ProfilesPage.chosen or 0]
  if name then KQ_profile_delete(name) end
end

-- ---- Mods -----------------------------------------------------------------------------------

-- The mods the game offers: the game's own ("Default", id -1) first.
ModList = {}

local function build_mods_page(root)
  local page = new_page(root, "mods", localization(2016))
  ModsPage.root = page
  ModsPage.list = make_list(page, 40, 130, 360, ScrHeight - 250)
  ModsPage.info = Ui_Label(page, 440, 130, ScrWidth - 480, 30, "")
  ModsPage.use = Ui_Button(page, 440, 180, localization(2017), "ModsPage_Use();", 300)
  ModsPage.back = Ui_Button(page, ScrWidth - 200, ScrHeight - 80, localization(504), "MainMenu_Back();", 160)
end

function ModsPage_Open()
  MainMenu_Show("mods")
  panx_deletechildren(ModsPage.list)
  ModList, ModsPage.rows, ModsPage.chosen = {}, {}, nil
  KQ_mods_initex()
  mark_row(ModsPage.rows, ModsPage.chosen)
  ModsPage_Choose(ModsPage.chosen)
end

function FROMKQ_MODS_ADD(t)
  local i = #ModList + 1
  ModList[i] = t
  local ini = t.ini or {}
  ModsPage.rows[i] = add_row(ModsPage.list, i - 1, tostring(ini.Mod or t.dir or "?"), "ModsPage_Choose(" .. i .. ");")
  if t.selected then ModsPage.chosen = i end
end

function ModsPage_Choose(i)
  local t = ModList[i or 0]
  ModsPage.chosen = i
  mark_row(ModsPage.rows, i)
  local ini = t and t.ini or {}
  panx_set(ModsPage.info, PROP_TEXT, tostring(ini.Desc or ini.Mod or ""))
  panx_set(ModsPage.use, PROP_VISIBLE, t ~= nil and not t.selected)
end

-- The game switches and starts the interface again.
function ModsPage_Use()
  local t = ModList[ModsPage.chosen or 0]
  if t and not t.selected then KQ_mods_switchex(t.id) end
end

function Pages_Build(root)
  build_single_page(root)
  build_options_page(root)
  build_keys_page(root)
  build_credits_page(root)
  build_profiles_page(root)
  build_mods_page(root)
end
