// The PANX check box and progress bar (module PANX_Checkbox).
//
// Both change their value only through SetChecked / SetProgress, which run
// the Lua callback whenever the value changes, from the mouse or from Lua.
// The progress bar doubles as a slider: a press, and a drag of the left
// button that began on it, set the value under the pointer, rounded half to
// even and kept within Min..Max.  Its fill is (value - Min) / (Max - Min) of
// the inner width; a bar with Min = Max shows no fill.
#pragma once

#include "render/panx_element.h"

#include <string>

namespace render {

class TPANX_CheckBox : public TPANX_Element {
 public:
  explicit TPANX_CheckBox(TPANX_Element* parent = nullptr, bool special = false);
  std::int32_t ElementType() const override { return TYPE_CHECKBOX; }

  void DoDraw() override;
  void DoMouseDown(std::uint8_t button, std::int32_t x, std::int32_t y) override;

  bool SetProperty(std::int32_t prop, const TPANX_PropArgs& args) override;
  bool GetProperty(std::int32_t prop, const TPANX_PropArgs& args, TPANX_LuaValue& result) override;
  std::string* CallbackField(std::int32_t callback) override;

  void SetChecked(bool value);

  std::string FCALLBACK_CHECKED;
  bool FChecked = false;
};

class TPANX_ProgressBar : public TPANX_Element {
 public:
  explicit TPANX_ProgressBar(TPANX_Element* parent = nullptr, bool special = false);
  std::int32_t ElementType() const override { return TYPE_PROGRESSBAR; }

  void DoDraw() override;
  void DoMouseDown(std::uint8_t button, std::int32_t x, std::int32_t y) override;
  void DoMouseMove(std::int32_t x, std::int32_t y) override;

  bool SetProperty(std::int32_t prop, const TPANX_PropArgs& args) override;
  bool GetProperty(std::int32_t prop, const TPANX_PropArgs& args, TPANX_LuaValue& result) override;
  std::string* CallbackField(std::int32_t callback) override;

  void SetProgress(std::int32_t value);
  // The value under x (pixels from the bar's left edge).
  std::int32_t ValueAt(std::int32_t x) const;

  std::int32_t FProgress = 0;
  std::int32_t FMin = 0;
  std::int32_t FMax = 100;
  std::string FCallback_PROGRESS;
};

// "true" or "false".
const char* BToS(bool value);

}  // namespace render
