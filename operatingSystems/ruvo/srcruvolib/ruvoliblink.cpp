#include "ruvolib.h"

#include "ruvoProtocol.h"
#include "ruvocliserthread.h"

#include <cerrno>
#include <cstring>

namespace {

const int withSupportLinkHandler = 1;
const int badRequest = EINVAL;
const int noEndpoint = EFAULT;
char emptyText[2] = {0, 0};

int exchange(RuvoLibEndpoint* endpoint, const std::vector<uint8_t>& request, ruvolib__WaitKind wait) {
  if (request.empty()) return badRequest;
  const int result = ruvolib__sendAndWait(endpoint, request.data(), wait);
  if (result != 0) return result;
  errno = endpoint->errNo;
  return endpoint->result;
}

}  // namespace

int ruvo__create_connection(int type, const ruvo__ConnectionParameters* parameters, char** connectionName) {
  ruvocliserthread__stamp();
  if (!withSupportLinkHandler) return 0;
  if (type != 2 || parameters == nullptr || connectionName == nullptr || *connectionName != nullptr) {
    return badRequest;
  }
  RuvoLibEndpoint* endpoint = ruvolib__threadPtr;
  if (endpoint == nullptr) return noEndpoint;
  const int result =
      exchange(endpoint,
               ruvoProtocol__csCreateConnection(endpoint->spid, parameters->text, parameters->value[0],
                                                parameters->value[1]),
               ruvolib__waitCreateConnection);
  *connectionName = endpoint->connectionName;
  return result;
}

int ruvo__create_link(const ruvo__LinkParameters* parameters) {
  ruvocliserthread__stamp();
  if (!withSupportLinkHandler) return 0;
  if (parameters == nullptr) return badRequest;
  RuvoLibEndpoint* endpoint = ruvolib__threadPtr;
  if (endpoint == nullptr) return noEndpoint;
  return exchange(endpoint, ruvoProtocol__csCreateLink(endpoint->spid, parameters->text, parameters->text[3]),
                  ruvolib__waitCreateLink);
}

int ruvo__db_list(const char* path, int option, char** list) {
  ruvocliserthread__stamp();
  if (!withSupportLinkHandler) return 0;
  if (list == nullptr) return badRequest;
  *list = emptyText;
  if (path == nullptr || std::strcmp(path, "rlnh") != 0 || option != 1) return badRequest;
  RuvoLibEndpoint* endpoint = ruvolib__threadPtr;
  if (endpoint == nullptr) return noEndpoint;
  const int result = exchange(endpoint, ruvoProtocol__csDbList(endpoint->spid), ruvolib__waitDbList);
  if (endpoint->dbList != nullptr) *list = endpoint->dbList;
  return result;
}

int ruvo__remove_link_and_connections(const char* linkName) {
  ruvocliserthread__stamp();
  if (!withSupportLinkHandler) return 0;
  if (linkName == nullptr) return badRequest;
  RuvoLibEndpoint* endpoint = ruvolib__threadPtr;
  if (endpoint == nullptr) return noEndpoint;
  return exchange(endpoint, ruvoProtocol__csRemoveLink(endpoint->spid, linkName), ruvolib__waitRemoveLink);
}
