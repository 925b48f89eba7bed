-- The chat lobby page: the channel's lines, its members and a line to type
-- in.  Opening it asks the game for the lobby (KQ_IRC_CREATE) and hands it
-- the page's text box and name list (KQ_IRC_BOXES); the game fills both
-- once a frame.  Each name-list item's data is a table {name=, nick=,
-- iskqp=, op=, steamid=}, item 1 is {name='All'}.  Leaving the page gives
-- the lobby up (KQ_IRC_DESTROY).

IrcLobby = {rows = {}}

function IrcLobby_Build(root)
  local page = Ui_Page(root)
  MenuPages["irc"] = page
  IrcLobby.root = page
  Ui_Title(page, 10, localization(2095))
  panx_set(page, PROP_VISIBLE, false)
  local names_w = 240
  local w = ScrWidth - 80 - names_w - 20
  local h = ScrHeight - 260
  local box = Ui_Box(TYPE_TEXTBOX, page, 40, 110, w, h, 12, 14, 16, 230)
  panx_set(box, PROP_FONT_NAME, default_font)
  panx_set(box, PROP_FONT_COL, 220, 220, 220, 255)
  IrcLobby.box = box
  local names = Ui_Box(TYPE_CUSTOMLISTBOX, page, 40 + w + 20, 110, names_w, h, 24, 30, 36, 255)
  panx_set(names, PROP_ITEMHEIGHT, 24)
  panx_setcallback(names, CALLBACK_ITEMADDED, "IrcLobby_Row(%rowid, %data);")
  panx_setcallback(names, CALLBACK_ITEMUPDATED, "IrcLobby_Row(%rowid, %data);")
  IrcLobby.names = names
  local y = 110 + h + 16
  IrcLobby.edit = Ui_Edit(page, 40, y + 4, w - 140, "")
  IrcLobby.send = Ui_Button(page, 40 + w - 120, y, localization(2096), "IrcLobby_Send();", 120)
  IrcLobby.back = Ui_Button(page, ScrWidth - 200, ScrHeight - 80, localization(504), "IrcLobby_Close();", 160)
end

-- A member's row: the status characters and the nick, players of this game
-- in the lobby's gold.
function IrcLobby_Row(rowid, data)
  local label = IrcLobby.rows[rowid]
  if not label then
    label = Ui_Label(rowid, 6, 0, 228, 24, "")
    IrcLobby.rows[rowid] = label
  end
  local t = type(data) == "table" and data or {}
  panx_set(label, PROP_TEXT, (t.op or "") .. (t.nick or t.name or ""))
  if t.iskqp then
    panx_set(label, PROP_FONT_COL, 230, 200, 120, 255)
  else
    panx_set(label, PROP_FONT_COL, 220, 220, 220, 255)
  end
end

function IrcLobby_Open()
  MainMenu_Show("irc")
  KQ_IRC_CREATE()
  KQ_IRC_BOXES(IrcLobby.box, IrcLobby.names)
end

function IrcLobby_Send()
  local text = panx_get(IrcLobby.edit, PROP_TEXT) or ""
  if text == "" then return end
  KQ_IRC_SENDTEXT(text, "")
  panx_set(IrcLobby.edit, PROP_TEXT, "")
end

function IrcLobby_Close()
  KQ_IRC_DESTROY()
  MainMenu_Back()
end
