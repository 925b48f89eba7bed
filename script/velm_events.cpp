#include "script/velm_events.h"

namespace script {

void VELM_event1(std::int32_t, std::int32_t) {}

void VELM_event2(std::int32_t, std::int32_t, std::int32_t) {}

void VELM_event5(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                 std::int32_t) {}

}  // namespace script
