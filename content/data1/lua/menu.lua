-- The main menu: a dark screen with the game's title and its buttons, the
-- campaign page, the full-screen player of cut-scene sequences and the
-- intro player, which shows a campaign's intro video before the film of its
-- first mission (any key skips it).
-- Built at every start of the interface; FROMKQ_DOLOGOS shows it.
--
-- The campaign page hands its tree element to the game (KQ_loadcampaign),
-- which draws the campaign's saves into it and calls back for the row
-- labels, the run button and the difficulty.  Running a campaign hides the
-- menu; the game asks for its sequences (FROMKQ_PLAYSEQ) and comes back
-- with FROMKQ_BACKTOMENU when the campaign has ended or the player left it.
-- The other pages (single missions, options, credits, profiles, mods) are in
-- pages.lua, the in-game windows in ingame.lua.

include("common")

MainMenu = {}
CampaignPage = {}
SeqPlayer = {}

-- The project's own campaign.
CAMPAIGN_SHORT_NAME = "Am"

local make_button = Ui_Button
local make_page = Ui_Page
local make_title = Ui_Title

-- ---- The main page ---------------------------------------------------------------------------

-- The pages the main page opens, each {root element, opener}.
MenuPages = {}

-- Shows one page of the menu and hides the others ("main" for the main page).
function MainMenu_Show(name)
  MainMenu.page = name
  panx_set(MainMenu.main, PROP_VISIBLE, name == "main")
  for n, root in pairs(MenuPages) do panx_set(root, PROP_VISIBLE, n == name) end
end

function MainMenu_Back() MainMenu_Show("main") end

local function build_main_page(root)
  local page = make_page(root)
  MainMenu.main = page
  MainMenu.title = make_title(page, ScrHeight / 6, localization(2000))
  local x = Int((ScrWidth - 300) / 2)
  local y = Int(ScrHeight / 3)
  MainMenu.campaign = make_button(page, x, y, localization(500), "CampaignPage_Open();", 300)
  MainMenu.single = make_button(page, x, y + 45, localization(2001), "SinglePage_Open();", 300)
  MainMenu.load = make_button(page, x, y + 90, localization(2013), "SaveLoad_OpenInMenu();", 300)
  MainMenu.options = make_button(page, x, y + 135, localization(2002), "OptionsPage_Open();", 300)
  MainMenu.profiles = make_button(page, x, y + 180, localization(2004), "ProfilesPage_Open();", 300)
  MainMenu.mods = make_button(page, x, y + 225, localization(2016), "ModsPage_Open();", 300)
  MainMenu.credits = make_button(page, x, y + 270, localization(2003), "CreditsPage_Open();", 300)
  MainMenu.restart = make_button(page, x, y + 315, localization(2006), "PANX_Restart_Menu();", 300)
  MainMenu.quit = make_button(page, x, y + 360, localization(2005), "exit();", 300)
end

-- ---- The campaign page -----------------------------------------------------------------------

local function build_campaign_page(root)
  local page = make_page(root)
  CampaignPage.root = page
  MenuPages.campaign = page
  CampaignPage.title = make_title(page, 10, localization(500))
  CampaignPage.labels = {}
  CampaignPage.diff = 2

  -- The diagram: the game puts the saves' pictures and, through
  -- FROMKQ_CAMP_TREE_MAKE_TEXT, the row labels into this element.
  local tree = Ui_Box(TYPE_ELEMENT, page, 40, 80, ScrWidth - 80, ScrHeight - 260, 24, 30, 36, 255)
  CampaignPage.tree = tree
  panx_set(tree, PROP_ANCHOR, true, true, true, true)
  panx_set(tree, PROP_SCISSOR, true)

  -- Below it the difficulty switches, and at the bottom run, delete and
  -- back.
  local y = ScrHeight - 144
  local caption = panx_create(TYPE_LABEL, page)
  CampaignPage.diff_caption = caption
  panx_set(caption, PROP_X, 40)
  panx_set(caption, PROP_Y, y - 28)
  panx_set(caption, PROP_W, 400)
  panx_set(caption, PROP_H, 24)
  panx_set(caption, PROP_FONT_NAME, default_font)
  panx_set(caption, PROP_TEXT, localization(507))
  panx_set(caption, PROP_FONT_COL, 200, 200, 200, 255)
  panx_set(caption, PROP_COL1, 0, 0, 0, 0)
  panx_set(caption, PROP_NOMOUSEEVT, true)
  CampaignPage.switches = {}
  local names = {localization(501), localization(502), localization(503)}
  for d = 1, 3 do
    CampaignPage.switches[d] =
      make_button(page, 40 + (d - 1) * 130, y, names[d], "CampaignPage_SetDiff(" .. d .. ");", 120)
  end
  local right = ScrWidth - 40
  y = ScrHeight - 80
  CampaignPage.back = make_button(page, right - 160, y, localization(504), "CampaignPage_Back();", 160)
  CampaignPage.delete = make_button(page, right - 330, y, localization(616), "CampaignPage_Delete();", 160)
  CampaignPage.run = make_button(page, right - 500, y, localization(505), "KQ_camprun();", 160)
  CampaignPage_ShowDiff(CampaignPage.diff)
  panx_set(page, PROP_VISIBLE, false)
end

-- Marks the chosen difficulty switch.
function CampaignPage_ShowDiff(d)
  for i = 1, 3 do
    local b = CampaignPage.switches[i]
    if i == d then
      panx_set(b, PROP_COL1, 90, 80, 40, 255)
      panx_set(b, PROP_FONT_COL, 255, 230, 150, 255)
    else
      panx_set(b, PROP_COL1, 45, 45, 45, 255)
      panx_set(b, PROP_FONT_COL, 220, 220, 220, 255)
    end
  end
end

function CampaignPage_SetDiff(d)
  CampaignPage.diff = d
  CampaignPage_ShowDiff(d)
  KQ_campdiff(d)
end

-- Opens the page and lets the game draw the campaign's tree.
function CampaignPage_Open()
  MainMenu_Show("campaign")
  CampaignPage_Reload()
end

-- The tree drawn again (the game empties the element first).
function CampaignPage_Reload()
  CampaignPage.labels = {}
  KQ_campdiff(CampaignPage.diff)
  KQ_loadcampaign(CampaignPage.tree, CAMPAIGN_SHORT_NAME)
end

function CampaignPage_Back() MainMenu_Show("main") end

function CampaignPage_Delete()
  if KQ_CAMPDELETE() then CampaignPage_Reload() end
end

-- ---- The game's calls of the campaign page ---------------------------------------------------

function FROMKQ_SET_CAMP_RUN_BUTTON(n)
  panx_set(CampaignPage.run, PROP_TEXT, localization(n))
end

function FROMKQ_SET_CAMP_RUN_BUTTON_VIS(visible)
  panx_set(CampaignPage.run, PROP_VISIBLE, visible and true or false)
end

function FROMKQ_SET_CAMP_DIFF(d)
  if d >= 1 and d <= 3 then CampaignPage_SetDiff(d) end
end

-- One row label of the diagram, beside the row's mark.
function FROMKQ_CAMP_TREE_MAKE_TEXT(x, y, name)
  local l = Ui_Label(CampaignPage.tree, x, y, 176, 25, name)
  CampaignPage.labels[#CampaignPage.labels + 1] = l
end

-- Back from a campaign: the menu again, on the page the player left, the
-- campaign's tree drawn anew.
function FROMKQ_BACKTOMENU()
  GameScreen_Show(false)
  SeqPlayer_Hide()
  Ingame_Hide()
  panx_set(MainMenu.root, PROP_VISIBLE, true)
  Ui_MenuMusic(true)
  if MainMenu.page == "campaign" then
    CampaignPage_Open()
  elseif MainMenu.page == "single" then
    SinglePage_Open()
  else
    MainMenu_Show("main")
  end
end

-- ---- The sequence player ---------------------------------------------------------------------

local function build_sequence_player()
  local s = Ui_Screen(desktop, 255)
  SeqPlayer.element = s
  -- A film waits for a key at its end; the line says so.
  local prompt = Ui_Label(s, 0, ScrHeight - 40, ScrWidth, 30, localization(2090))
  panx_set(prompt, PROP_HALIGN, ALIGN_MIDDLE)
  panx_set(prompt, PROP_FONT_COL, 160, 160, 160, 255)
  SeqPlayer.prompt = prompt
  panx_set(s, PROP_VISIBLE, false)
end

-- Plays a sequence over everything; the keys go to it while it runs.  A
-- campaign's intro video comes before the film of its first mission.
function FROMKQ_PLAYSEQ(side, file)
  Ui_MenuMusic(false)
  local intro = CampaignIntros[string.lower(file)]
  if intro then
    IntroPlayer_Play(intro, function() SeqPlayer_Run(side, file) end)
  else
    SeqPlayer_Run(side, file)
  end
end

function SeqPlayer_Run(side, file)
  local s = SeqPlayer.element
  SeqPlayer.side = side
  panx_set(s, PROP_VISIBLE, true)
  panx_bringtofront(s)
  panx_setkeyboardfocus(s)
  -- A sequence that cannot be played is passed over: the campaign goes on.
  if not KQ_SEQ_RUN(s, file, "SeqPlayer_Hide(); KQ_SEQ_FINISH()") then
    SeqPlayer_Hide()
    KQ_SEQ_FINISH()
  end
end

function SeqPlayer_Hide()
  if panx_get(SeqPlayer.element, PROP_VISIBLE) then
    panx_set(SeqPlayer.element, PROP_VISIBLE, false)
    panx_setkeyboardfocus(-1)
  end
end

-- ---- The intro player ------------------------------------------------------------------------

-- The intro videos of the campaigns, by the film (lower case) they come before.
CampaignIntros = {["campaigns\\am\\intro01.seq"] = "videos\\intro.ogv"}
IntroPlayer = {}

local function build_intro_player()
  local s = Ui_Screen(desktop, 255)
  IntroPlayer.element = s
  -- The picture as large as the screen takes it at 4:3, in the middle.
  local w, h = ScrWidth, Int(ScrWidth * 3 / 4)
  if h > ScrHeight then w, h = Int(ScrHeight * 4 / 3), ScrHeight end
  IntroPlayer.picture = Ui_Box(TYPE_ELEMENT, s, Int((ScrWidth - w) / 2), Int((ScrHeight - h) / 2), w, h,
                               255, 255, 255, 255)
  panx_set(IntroPlayer.picture, PROP_NOMOUSEEVT, true)
  panx_set(s, PROP_VISIBLE, false)
end

-- Plays a video over everything; `after` (a function) runs once, when the
-- video has ended, was skipped with a key or could not be played.
function IntroPlayer_Play(file, after)
  IntroPlayer.after = after
  local s = IntroPlayer.element
  panx_set(s, PROP_VISIBLE, true)
  panx_bringtofront(s)
  panx_setkeyboardfocus(-1)
  local id = KQ_VIDEO_LOAD(IntroPlayer.picture, VIDEO_TYPE_THEORA, file, false, "IntroPlayer_Ended()")
  if id < 0 then
    IntroPlayer_Ended()
    return
  end
  IntroPlayer.id = id
  KQ_VIDEO_PLAY(id)
end

function IntroPlayer_Playing() return IntroPlayer.after ~= nil end

-- The end of the video or a key: the video goes in the next tick (this may
-- be its own callback), then what was to follow.
function IntroPlayer_Ended()
  local after = IntroPlayer.after
  if not after then return end
  IntroPlayer.after = nil
  AddSingleUseTimer(0, function()
    if IntroPlayer.id then KQ_VIDEO_STOP(IntroPlayer.id, true) end
    IntroPlayer.id = nil
    panx_set(IntroPlayer.element, PROP_VISIBLE, false)
    after()
  end)
end

-- ---- Start ---------------------------------------------------------------------------------

function Init()
  local root = panx_create(TYPE_ELEMENT, desktop)
  MainMenu.root = root
  menu = root
  MainMenu.page = "main"
  panx_set(root, PROP_W, ScrWidth)
  panx_set(root, PROP_H, ScrHeight)
  panx_set(root, PROP_ANCHOR, true, true, true, true)
  panx_set(root, PROP_COL1, 16, 20, 24, 255)
  build_main_page(root)
  build_campaign_page(root)
  Pages_Build(root)
  IrcLobby_Build(root)
  build_sequence_player()
  build_intro_player()
  Ingame_Build()
  GameScreen_Build()
  PANX_register_tick_callback("Timers_Tick(%frametime);")
end

-- Keys that no element with the keyboard focus took.  Escape closes the
-- error window, leaves the in-game menu for the game, over the map opens
-- the in-game menu, goes back from a page of the menu and, on the main
-- page, leaves the game.
function FROMPANX_KEYDOWN(key)
  -- Any key skips an intro.
  if IntroPlayer_Playing() then
    IntroPlayer_Ended()
    return
  end
  if key ~= 27 then return end
  if ErrWindow then
    Err_Close()
  elseif SaveLoad.window and not SaveLoad.formid then
    SaveLoad_Drop()
  elseif IngameMenu.window and FormWindows[IngameMenu.formid] == IngameMenu.window
      and panx_get(IngameMenu.window, PROP_VISIBLE) then
    FormWindow_Close(IngameMenu.formid, 597)
  elseif GameScreen_Shown() then
    -- Over the map: the top window closes, a waiting target is dropped by
    -- the game, otherwise the in-game menu opens.
    if not KQ_FORM_CLOSE_TOP() then KQ_TOOLBARBUTTON(1) end
  elseif panx_get(MainMenu.root, PROP_VISIBLE) then
    if MainMenu.page == "options" then
      OptionsPage_Close()
    elseif MainMenu.page == "keys" then
      KeysPage_Close()
    elseif MainMenu.page ~= "main" then
      MainMenu_Back()
    else
      exit()
    end
  end
end

function PANX_Restart_Menu()
  panx_debug(0)
end

-- The menu shows from the start, and so after the interface has been
-- started again (a mod switch, Reload interface); there are no logos to
-- play before it.
function FROMKQ_DOLOGOS()
  panx_set(MainMenu.root, PROP_VISIBLE, true)
  -- The music, and a game left with "save and quit", once the menu shows.
  AddSingleUseTimer(0.1, "Ui_MenuMusic(true); MainMenu_ResumeCheck();")
end

function MainMenu_ResumeCheck()
  if KQ_SAVENEXIT_CHECK() == 0 then setVisible(menu, false) end
end

-- The interface is about to be built anew: nothing waits on its timers.
function FROMKQ_PANX_RESTART()
  Timers = {}
  Ui_FreeSounds()
end

function FROMPANX_KEYUP(key)
end

-- The frame counter's text, shown when the counter is switched on.
function FROMKQ_FPSCOUNTER(text)
  if not MainMenu.fps then
    local l = panx_create(TYPE_LABEL, -1)
    MainMenu.fps = l
    panx_set(l, PROP_X, 4)
    panx_set(l, PROP_Y, 4)
    panx_set(l, PROP_W, 600)
    panx_set(l, PROP_H, 20)
    panx_set(l, PROP_FONT_NAME, default_font)
    panx_set(l, PROP_FONT_COL, 255, 255, 0, 255)
    panx_set(l, PROP_COL1, 0, 0, 0, 0)
    panx_set(l, PROP_NOMOUSEEVT, true)
  end
  panx_set(MainMenu.fps, PROP_TEXT, text)
end

function FROMKQ_STEAM_FIRSTFRAME()
end

include("pages")
include("irclobby")
include("commpanel")
include("ingame")
include("teamscreens")
include("callbacks")
include("gamescreen")
include("infopanel")
