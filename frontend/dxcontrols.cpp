#include "frontend/dxcontrols.h"

#include "foundation/exception.h"

#include <algorithm>

namespace frontend {

TDXDesktop* Desktop = nullptr;
TDXControl* ActiveForm = nullptr;
std::vector<TDXControl*> DisabledForms;

namespace {
void remove_from(std::vector<TDXControl*>& list, TDXControl* control) {
  list.erase(std::remove(list.begin(), list.end(), control), list.end());
}
}  // namespace

TDXControl::TDXControl(TDXControl* owner, std::int32_t height, std::int32_t width, std::int32_t top,
                       std::int32_t left)
    : Left(left), Top(top), Width(width), Height(height), Owner(owner) {
  ZARN_ASSERT(owner != nullptr, "TDXControl");
  FVisible = owner != nullptr && owner != Desktop;
  if (owner) owner->SubControls.push_back(this);
}

TDXControl::TDXControl(DesktopTag, std::int32_t height, std::int32_t width)
    : Width(width), Height(height), FVisible(false) {}

TDXControl::~TDXControl() {
  SetVisible(false);
  remove_from(DisabledForms, this);
  if (ActiveForm == this) ActiveForm = nullptr;
  if (Owner) remove_from(Owner->SubControls, this);
  for (TDXControl* child : SubControls) child->Owner = nullptr;
  if (Desktop == this) Desktop = nullptr;
}

void TDXControl::Free() {
  Done();
  delete this;
}

void TDXControl::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  if (Owner == nullptr || Owner != Desktop) return;
  if (value) {
    if (ActiveForm) {
      ActiveForm->Enabled = false;
      DisabledForms.push_back(ActiveForm);
    }
    ActiveForm = this;
  } else if (ActiveForm == this) {
    ActiveForm = nullptr;
    if (!DisabledForms.empty()) {
      ActiveForm = DisabledForms.back();
      DisabledForms.pop_back();
      ActiveForm->Enabled = true;
    }
  } else {
    remove_from(DisabledForms, this);
  }
}

}  // namespace frontend
