#include "script/velmfunctions.h"

#include "foundation/exception.h"

namespace script {

namespace {

template <std::size_t N>
constexpr std::array<const char*, N> blank_texts() {
  std::array<const char*, N> a{};
  for (auto& s : a) s = "";
  return a;
}

}  // namespace

const std::array<const char*, kVelmFunctionCount> sfce_names = blank_texts<kVelmFunctionCount>();
const std::array<const char*, kVelmFunctionCount> sfce_pars = blank_texts<kVelmFunctionCount>();

tmythread* akt_thread = nullptr;

void call_velm_fce(std::int32_t number, tvalue&, tmythread* thread) {
  akt_thread = thread;
  if (number < 1 || number > kVelmFunctionCount) return;
  throw foundation::Exception("not implemented");
}

void InitVelmFunctions() {}

}  // namespace script
