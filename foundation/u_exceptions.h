// Exception classes of the game core (module U_exceptions): each carries
// its message like the base class and tells the catcher where it came from.
#pragma once

#include "foundation/exception.h"

namespace foundation {

class ELayerException : public Exception {  // drawing layers
 public:
  using Exception::Exception;
};

class EPicException : public Exception {  // picture drawing
 public:
  using Exception::Exception;
};

class ERectException : public Exception {  // the changed-rectangle manager
 public:
  using Exception::Exception;
};

class EReadException : public Exception {  // reading the game rules
 public:
  using Exception::Exception;
};

}  // namespace foundation
