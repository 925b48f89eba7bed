-- The game's other calls of the interface: subtitles, hints, chat, the
-- multiplayer screens and the in-game panels.  What the in-game panels
-- show is kept in globals for their screens; the calls that only report
-- go to the interface's log.

Subtitle = {}
Chat = {lines = {}}
MissionStrings = {}
IngameState = {side = 1, speed = 1, films = false}

-- A line a unit says, at the bottom of the screen for four seconds; the
-- game screen's speech box shows it with the speaker's face instead.
function FROMKQ_XICHT_SAY(text)
  if GameScreen_Shown and GameScreen_Shown() then return end
  if not Subtitle.element then
    Subtitle.element = Ui_Label(desktop, 40, ScrHeight - 160, ScrWidth - 80, 30, "")
    panx_set(Subtitle.element, PROP_HALIGN, ALIGN_MIDDLE)
    panx_set(Subtitle.element, PROP_COL1, 0, 0, 0, 160)
  end
  Subtitle.count = (Subtitle.count or 0) + 1
  local mine = Subtitle.count
  panx_set(Subtitle.element, PROP_TEXT, text)
  panx_set(Subtitle.element, PROP_VISIBLE, true)
  panx_bringtofront(Subtitle.element)
  AddSingleUseTimer(4, function()
    if Subtitle.count == mine then panx_set(Subtitle.element, PROP_VISIBLE, false) end
  end)
end

-- A frame video's subtitle: shown while the video sends it; called with
-- no text when the subtitle ends.
function FROMKQ_VIDEO_SUBTITLE(text)
  if not Subtitle.video then
    Subtitle.video = Ui_Label(desktop, 40, ScrHeight - 120, ScrWidth - 80, 30, "")
    panx_set(Subtitle.video, PROP_HALIGN, ALIGN_MIDDLE)
    panx_set(Subtitle.video, PROP_COL1, 0, 0, 0, 160)
  end
  panx_set(Subtitle.video, PROP_TEXT, text or "")
  panx_set(Subtitle.video, PROP_VISIBLE, text ~= nil and text ~= "")
  if text then panx_bringtofront(Subtitle.video) end
end

-- The interface hint: shown for TIME milliseconds (0: until the next one);
-- an empty hint hides it.
function FROMKQ_INGAME_HINT(t)
  local text = tostring(t.HINT or "")
  if text == "" then
    if floating_hint then panx_set(floating_hint, PROP_VISIBLE, false) end
    return
  end
  FloatingHint_Show(text)
  FloatingHint_Count = (FloatingHint_Count or 0) + 1
  local mine = FloatingHint_Count
  if (t.TIME or 0) > 0 then
    AddSingleUseTimer(t.TIME / 1000, function()
      if FloatingHint_Count == mine and floating_hint then panx_set(floating_hint, PROP_VISIBLE, false) end
    end)
  end
end

-- Chat lines, the last eight shown above the subtitles.
function FROMKQ_ADDCHAT(t)
  Chat.lines[#Chat.lines + 1] = tostring(t.TEXT or "")
  if #Chat.lines > 8 then table.remove(Chat.lines, 1) end
  if not Chat.element then
    Chat.element = Ui_Label(desktop, 40, ScrHeight - 200, ScrWidth - 80, 30, "")
  end
  panx_set(Chat.element, PROP_TEXT, Chat.lines[#Chat.lines])
  panx_set(Chat.element, PROP_VISIBLE, true)
end

function FROMKQ_SHOWCHAT()
  if Chat.element then panx_set(Chat.element, PROP_VISIBLE, true) end
end

function FROMKQ_MISSION_STRINGS_CLEAR() MissionStrings = {} end
function FROMKQ_MISSION_STRINGS_ADD(str) MissionStrings[#MissionStrings + 1] = str end

function FROMKQ_CHANGEINTERFACE(side) IngameState.side = side end
function FROMKQ_SETSPEED(_, speed) IngameState.speed = speed end
-- The film strips of the game screen shown or hidden.
function FROMKQ_SHOWFILMS(shown)
  IngameState.films = shown and true or false
  local films = GameScreenUi and GameScreenUi.films or {}
  for _, f in ipairs(films) do panx_set(f, PROP_VISIBLE, IngameState.films) end
end
function FROMKQ_WEATHER_SET(kind, strength, now) IngameState.weather = {kind, strength, now} end
function FROMKQ_DISPLAY_STRINGS_ADJUST_TOP(data) IngameState.display_top = data end
function FROMKQ_CLICKTEST(t) IngameState.clicktest = t end

-- ---- Multiplayer ----------------------------------------------------------------------------

-- The multiplayer screens: a window that says so and goes with OK.
function Multiplayer_Window()
  if Multiplayer and Multiplayer.window then panx_delete(Multiplayer.window) end
  Multiplayer = {}
  Multiplayer.window = Ui_Window(440, 150, localization(2029))
  local l = Ui_Label(Multiplayer.window, 20, 48, 400, 30, localization(2024))
  panx_set(l, PROP_HALIGN, ALIGN_MIDDLE)
  Ui_Button(Multiplayer.window, 100, 96, localization(485), "Multiplayer_Close();")
end

function Multiplayer_Close()
  if Multiplayer and Multiplayer.window then panx_delete(Multiplayer.window) end
  Multiplayer = nil
end

function FROMKQ_MULTIPLAYER_OPEN() Multiplayer_Window() end
function FROMKQ_MULTIPLAYER_HOSTGAME() Multiplayer_Window() end
function FROMKQ_MULTIPLAYER_DOJOINROOM(server, password) Multiplayer_Window() end

function FROMKQ_ROOM_LAUNCH_ERROR(kind, text) Err(text) end
function FROMKQ_CLANBASE_BADSID(text) Err(text) end

-- The list of players the game waits for.
function FROMKQ_MULTIPLAYER_WAITFOR_SHOW(...)
  if not WaitFor then
    WaitFor = Ui_Label(desktop, 0, 60, ScrWidth, 30, localization(2028))
    panx_set(WaitFor, PROP_HALIGN, ALIGN_MIDDLE)
  end
  panx_set(WaitFor, PROP_VISIBLE, true)
  panx_bringtofront(WaitFor)
end

function FROMKQ_MULTIPLAYER_WAITFOR_HIDE()
  if WaitFor then panx_set(WaitFor, PROP_VISIBLE, false) end
end

-- Calls that only report, each noted with its name.
for _, name in ipairs({
  "FROMKQ_MAP_START", "FROMKQ_MAP_END", "FROMKQ_SETACHIEVEMENT", "FROMKQ_SETACHIEVEMENTEX",
  "FROMKQ_MULTIPLAYER_MODCHANGE", "FROMKQ_CUSTOMSETTINGSLOADED",
  "FROMKQ_CUSTOMCOMMAND", "FROMKQ_LUATEXT_COMMAND", "FROMKQ_DIPLOMACY_CHANGED", "FROMKQ_DEBUG_VELM",
  "FROMKQ_XICHT_PORTRAIT_PARTS", "FROMKQ_MULTIROOM_GET_MAP_INFO_CALLBACK",
  "FROMKQ_MULTI_STATS", "FROMKQ_MULTI_PLAYERINFO", "FROMKQ_MULTI_ATTITUDES",
  "FROMKQ_MULTI_DIPLOMACY_REQUEST", "FROMKQ_MULTIPLAYER_WAITFOR_LIST",
  "FROMKQ_MULTIROOM_UPDATE_MAP_LIST", "FROMKQ_MULTIROOM_UPDATE_MAP_GAMETYPE_LIST",
  "FROMKQ_MULTIROOM_CONNSTATUS_NOTJOINED", "FROMKQ_MULTIROOM_TIMEOUT",
}) do
  _G[name] = function(...) Log(name) end
end
