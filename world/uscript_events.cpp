/*
 * Hands each event with its values to the one registered hearer, directly within the caller's
 * call. The fixed-count functions pack their parameters into a local array and go through raise,
 * as does the vector form. That array ends with the call, so a hearer that needs the values later
 * must copy them. Event numbers and value counts are not checked on the way.
 */
#include "world/uscript_events.h"

namespace world::events {

namespace {

// Not owned: a new registration replaces the old one without deleting it.
ScriptEvents* hearer = nullptr;

void raise(std::int32_t event, const std::int32_t* values, std::size_t count) {
  if (hearer != nullptr) hearer->raise(event, values, count);
}

}  // namespace

void set_script_events(ScriptEvents* events) { hearer = events; }

// The pointer is null here, so a hearer must go by the count before reading values.
void VELM_event(std::int32_t event) { raise(event, nullptr, 0); }

void VELM_event1(std::int32_t event, std::int32_t p1) {
  const std::int32_t v[] = {p1};
  raise(event, v, 1);
}

void VELM_event2(std::int32_t event, std::int32_t p1, std::int32_t p2) {
  const std::int32_t v[] = {p1, p2};
  raise(event, v, 2);
}

void VELM_event3(std::int32_t event, std::int32_t p1, std::int32_t p2, std::int32_t p3) {
  const std::int32_t v[] = {p1, p2, p3};
  raise(event, v, 3);
}

void VELM_event4(std::int32_t event, std::int32_t p1, std::int32_t p2, std::int32_t p3, std::int32_t p4) {
  const std::int32_t v[] = {p1, p2, p3, p4};
  raise(event, v, 4);
}

void VELM_event5(std::int32_t event, std::int32_t p1, std::int32_t p2, std::int32_t p3, std::int32_t p4,
                 std::int32_t p5) {
  const std::int32_t v[] = {p1, p2, p3, p4, p5};
  raise(event, v, 5);
}

void VELM_event8(std::int32_t event, std::int32_t p1, std::int32_t p2, std::int32_t p3, std::int32_t p4,
                 std::int32_t p5, std::int32_t p6, std::int32_t p7, std::int32_t p8) {
  const std::int32_t v[] = {p1, p2, p3, p4, p5, p6, p7, p8};
  raise(event, v, 8);
}

void VELM_event10(std::int32_t event, std::int32_t p1, std::int32_t p2, std::int32_t p3, std::int32_t p4,
                  std::int32_t p5, std::int32_t p6, std::int32_t p7, std::int32_t p8, std::int32_t p9,
                  std::int32_t p10) {
  const std::int32_t v[] = {p1, p2, p3, p4, p5, p6, p7, p8, p9, p10};
  raise(event, v, 10);
}

void VELM_event11(std::int32_t event, std::int32_t p1, std::int32_t p2, std::int32_t p3, std::int32_t p4,
                  std::int32_t p5, std::int32_t p6, std::int32_t p7, std::int32_t p8, std::int32_t p9,
                  std::int32_t p10, std::int32_t p11) {
  const std::int32_t v[] = {p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11};
  raise(event, v, 11);
}

// An array of 4 and 7 arrives just as VELM_event2 with 4 and 7 would. The hearer reads the
// vector's own storage, so the vector must not be changed during the call.
void VELM_eventArray(std::int32_t event, const std::vector<std::int32_t>& values) {
  raise(event, values.data(), values.size());
}

}  // namespace world::events
