// zarn_client: the game client (release build).
#include "foundation/exception.h"

int main() {
  foundation::assertions_enabled = false;
  return 0;
}
