#pragma once
// The system manager's answer to a service request 0x9E03: the request
// itself, numbered 0x9E04, with the answer's fields written in, as the real
// one echoes the request type and input fields.

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

using SmFieldsT = std::vector<std::pair<unsigned, std::vector<uint8_t>>>;

inline std::vector<uint8_t> smtest__serviceReply(const std::vector<uint8_t>& request, const SmFieldsT& answer = {})
{
  const uint32_t replyNo = 0x9E04;
  std::vector<uint8_t> reply = request;
  reply.resize(52, 0);
  memcpy(reply.data(), &replyNo, 4);
  for (const auto& field : answer)
    if (field.first + field.second.size() <= reply.size())
      std::copy(field.second.begin(), field.second.end(), reply.begin() + field.first);
  return reply;
}
