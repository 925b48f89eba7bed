// The PANX edit and text box (module PANX_Edit), both built on the label.
//
// The edit is one line of text entry.  The caret is the number of
// characters in front of it (-1 counts as the end); a selection runs from
// an anchor (FSelStart) to a moving end (FSelEnd) and is made by a drag or
// by Shift with the arrow, Home and End keys.  Typed and pasted text is
// stored as typed (no colour codes, no case, no line splitting); Ctrl+C,
// Ctrl+X and Ctrl+V arrive as the characters 3, 24 and 22 and use the
// platform clipboard, except in a password edit, which shows asterisks and
// gives nothing away.  The text scrolls sideways by FTextPos pixels so that
// the caret stays inside; an optional three-slice skin (second texture)
// replaces the background.
//
// The text box is a multi-line label for logs and chat: it clips to itself,
// scrolls by FPos pixels from the top through its vertical scroll bar, and
// follows appended text while its view is at the end.
#pragma once

#include "render/panx_label.h"

#include <string>

namespace render {

class TPANX_Edit : public TPANX_Label {
 public:
  explicit TPANX_Edit(TPANX_Element* parent = nullptr, bool special = false);
  std::int32_t ElementType() const override { return TYPE_EDIT; }

  void DoDraw() override;
  void DoMouseDown(std::uint8_t button, std::int32_t x, std::int32_t y) override;
  void DoMouseMove(std::int32_t x, std::int32_t y) override;
  void DoWMChar(std::uint16_t c) override;
  void DoKeyDown(std::uint32_t key) override;
  void SetText(const std::u16string& value) override;
  bool SetProperty(std::int32_t prop, const TPANX_PropArgs& args) override;
  bool GetProperty(std::int32_t prop, const TPANX_PropArgs& args, TPANX_LuaValue& result) override;

  // The one line of text.
  const std::u16string& Text() const;
  // What is shown: the text, or its asterisks in a password edit.
  std::u16string DisplayedText() const;
  std::int32_t GetSelStart() const { return std::min(FSelStart, FSelEnd); }
  std::int32_t GetSelEnd() const { return std::max(FSelStart, FSelEnd); }
  bool HasSelection() const { return GetSelStart() >= 0 && GetSelEnd() != GetSelStart(); }
  void HandleSelect(std::int32_t current_pos, std::int32_t new_pos, bool is_mouse);
  bool TryDeleteSelection();
  void DrawSelection(float a, float y);
  // The horizontal three-slice skin.
  void DrawBackground(const TPANX_Texture& texture, float x, float y, float w, float h);

  std::int32_t FCursorPos = 0;
  std::int32_t FTextPos = 0;
  std::int32_t FSelStart = -1;
  std::int32_t FSelEnd = -1;
  std::u16string FInvalidChars;
  bool FIsPassword = false;

 private:
  std::u16string& Line();
  // The caret position under x (relative to the edit).
  std::int32_t PositionAt(std::int32_t x);
};

std::u16string MakePasswordString(const std::u16string& input);

class TPANX_TextBox : public TPANX_Label {
 public:
  explicit TPANX_TextBox(TPANX_Element* parent = nullptr, bool special = false);
  std::int32_t ElementType() const override { return TYPE_TEXTBOX; }

  void DoResize() override;
  void DoDraw() override;
  void DoUpdateScroll() override;
  void Scrolled(double value, TPANX_Element* scrollbar) override;
  void SetText(const std::u16string& value) override;
  void AddText(const std::u16string& value) override;

  // SetText that keeps the view at the end when it was there.
  void SetTextEnd(const std::u16string& value);
  // The line of FTexts at y relative to the box, or -1.
  std::int32_t GetItemUnderMouse(std::int32_t y);

 private:
  std::int32_t DisplayLines() const;
  // The scroll position that shows the last of n lines.
  std::int32_t Bottom(std::int32_t n);
};

}  // namespace render
