#pragma once
// Builders of the status blocks the service makes itself.

#include <cstdint>
#include <vector>

struct RuvoThreadData;

int ruvostat__modules(int* err, uint8_t** block);
int ruvostat__processes(int* err, const std::vector<RuvoThreadData*>& processes, uint8_t** block);
bool ruvostat__nameInRecord(const RuvoThreadData* td);
int ruvostat__name(int* err, const RuvoThreadData* td, uint32_t number, uint8_t** block);
int ruvostat__receive(int* err, const RuvoThreadData* td, uint32_t number, uint8_t** block);
