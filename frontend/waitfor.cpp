#include "frontend/waitfor.h"

namespace frontend {

std::unique_ptr<TWaitFor> ConnLostForm;

}  // namespace frontend
